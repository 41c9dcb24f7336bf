#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/sdl/font_files.hpp"
#include "backends/sdl/texture_atlas.hpp"

namespace backends {

// Labels rendered once per (text, face, pixel size, colour) into textures of that colour, so
// that drawing them blends without tinting (a software renderer copies an untinted texture
// many times faster); a fade only sets their opacity. A label that stays on the screen
// moves into the atlas's pages (Promote); one that shows for a few frames only (a count
// running up) keeps a texture of its own, so that it takes no room there. Entries not used
// for a while are released.
class TextCache {
 public:
  struct Entry {
    Piece piece;      // the inked part only: no pixels to draw for the line's empty margins
    int width = 0;    // the whole label's size
    int height = 0;
    SDL_Rect ink{};   // where the piece lies in the whole label
  };

  // nullptr with `error` set when a face cannot be opened.
  static std::unique_ptr<TextCache> Create(TextureAtlas& atlas, const FontFiles& fonts, std::string& error);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label at `pixelSize` (an em in output pixels) in the colour 0xRRGGBB; an empty entry
  // when it cannot be rendered. Valid until the next EndFrame or Promote.
  const Entry& Get(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb);
  // Releases the entries the last `kKeepFrames` frames did not use.
  void EndFrame();
  // Moves the labels that have stayed `kLastingFrames` into the atlas's pages until
  // `deadline`, the rest in later frames. For the start of a frame: writing into a page that
  // the frame already draws from waits until that drawing is done.
  void Promote(std::chrono::steady_clock::time_point deadline);
  std::size_t Size() const { return entries_.size(); }

  static constexpr std::uint64_t kKeepFrames = 600;
  // Frames a label is drawn in before it moves into the atlas.
  static constexpr int kLastingFrames = 30;

 private:
  struct Key {
    std::string text;
    bool bold;
    int pixelSize;
    std::uint32_t rgb;
  };
  struct KeyView {
    std::string_view text;
    bool bold;
    int pixelSize;
    std::uint32_t rgb;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& key) const {
      return std::hash<std::string_view>()(key.text) ^ (static_cast<std::size_t>(key.pixelSize) << 1) ^ key.bold ^
             (static_cast<std::size_t>(key.rgb) << 12);
    }
    std::size_t operator()(const Key& key) const { return (*this)(KeyView{key.text, key.bold, key.pixelSize, key.rgb}); }
  };
  struct Equal {
    using is_transparent = void;
    static KeyView View(const Key& key) { return {key.text, key.bold, key.pixelSize, key.rgb}; }
    static KeyView View(const KeyView& key) { return key; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      KeyView x = View(a);
      KeyView y = View(b);
      return x.text == y.text && x.bold == y.bold && x.pixelSize == y.pixelSize && x.rgb == y.rgb;
    }
  };
  struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;
  struct Slot {
    Entry entry;
    std::uint64_t lastUsed = 0;
    int framesUsed = 1;
    // Its inked pixels while it may yet move into a page and was drawn in the last frame:
    // moving it then costs an upload, where rendering it again costs up to a millisecond.
    Surface waiting;
  };

  // A face and the pixel size it is set to: setting a size, even the same one, drops the
  // face's rendered glyphs, and rendering them again costs many times a label's drawing.
  struct Face {
    TTF_Font* font;
    int pixelSize;
  };

  TextCache(TextureAtlas& atlas, TTF_Font* regular, TTF_Font* bold);
  TTF_Font* Sized(bool bold, int pixelSize);
  // `keep`, if given, receives the inked pixels.
  Entry Render(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb, bool lasting,
               Surface* keep = nullptr);
  static SDL_Rect Ink(const SDL_Surface* surface);
  static SDL_Surface* Cut(SDL_Surface* surface, const SDL_Rect& rect);

  TextureAtlas& atlas_;
  Face regular_;
  Face bold_;
  std::unordered_map<Key, Slot, Hash, Equal> entries_;
  std::vector<Key> lasting_;  // to move into a page
  std::uint64_t frame_ = 0;
};

}  // namespace backends

#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "backends/sdl/font_files.hpp"

namespace backends {

// What a rendered label is: its text, face, size (an em in output pixels) and colour 0xRRGGBB.
struct LabelKey {
  std::string text;
  bool bold = false;
  int pixelSize = 0;
  std::uint32_t rgb = 0;
};

struct LabelKeyView {
  std::string_view text;
  bool bold = false;
  int pixelSize = 0;
  std::uint32_t rgb = 0;
};

struct LabelKeyHash {
  using is_transparent = void;
  std::size_t operator()(const LabelKeyView& key) const {
    return std::hash<std::string_view>()(key.text) ^ (static_cast<std::size_t>(key.pixelSize) << 1) ^ key.bold ^
           (static_cast<std::size_t>(key.rgb) << 12);
  }
  std::size_t operator()(const LabelKey& key) const { return (*this)(LabelKeyView{key.text, key.bold, key.pixelSize, key.rgb}); }
};

struct LabelKeyEqual {
  using is_transparent = void;
  static LabelKeyView View(const LabelKey& key) { return {key.text, key.bold, key.pixelSize, key.rgb}; }
  static LabelKeyView View(const LabelKeyView& key) { return key; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const LabelKeyView x = View(a);
    const LabelKeyView y = View(b);
    return x.text == y.text && x.bold == y.bold && x.pixelSize == y.pixelSize && x.rgb == y.rgb;
  }
};

// The size a label `width` pixels wide at `pixelSize` is rendered at to fit `room` pixels (it is
// drawn smaller, and rendered smaller to stay sharp); `pixelSize` when it fits or there is no
// room to fit, 0 when it would be too small to draw.
int FittedSize(int pixelSize, int width, float room);

// A label's pixels before they are a texture.
struct LabelRaster {
  struct Free {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  using Surface = std::unique_ptr<SDL_Surface, Free>;

  Surface inked;  // the inked part only; nullptr when nothing is inked
  int width = 0;     // the whole label's size; 0 when it could not be rendered
  int height = 0;
  SDL_Rect ink{};    // where `inked` lies in the whole label
};

// The two faces of the game's text, rendering labels. One thread at a time uses a set of faces;
// sets on different threads render side by side.
class LabelFaces {
 public:
  // nullptr with `error` set when a face cannot be opened.
  static std::unique_ptr<LabelFaces> Open(const FontFiles& fonts, std::string& error);
  ~LabelFaces();
  LabelFaces(const LabelFaces&) = delete;
  LabelFaces& operator=(const LabelFaces&) = delete;

  LabelRaster Render(const LabelKeyView& key);

 private:
  // A face and the pixel size it is set to: setting a size, even the same one, drops the
  // face's rendered glyphs, and rendering them again costs many times a label's drawing.
  struct Face {
    TTF_Font* font;
    int pixelSize;
  };

  LabelFaces(TTF_Font* regular, TTF_Font* bold);
  TTF_Font* Sized(bool bold, int pixelSize);
  static SDL_Rect Ink(const SDL_Surface* surface);
  static SDL_Surface* Cut(SDL_Surface* surface, const SDL_Rect& rect);

  Face regular_;
  Face bold_;
};

}  // namespace backends

#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "backends/sdl/pixel_runs.hpp"

namespace backends {

// A picture ready to draw: a texture of its own, or a part of a shared page.
struct Piece {
  // On a software renderer nullptr for a picture of one colour until TextureAtlas::TextureOf
  // makes it.
  SDL_Texture* texture = nullptr;
  SDL_Rect rect{};      // where in the texture
  SDL_Point size{};     // the texture's own size
  int page = -1;        // the atlas page, or -1 for a texture of its own
  // On a software renderer, the texture's pixels for drawing them straight onto its target
  // (nullptr when they cannot be).
  const PixelRuns* runs = nullptr;
  explicit operator bool() const { return texture != nullptr || runs != nullptr; }
};

// Where the caches keep their pictures. On a graphics card, pictures that stay are packed
// into a few large pages: copies from one page in a row are one draw call, where each small
// texture would be a call of its own (a software renderer gains nothing from that, so there
// every picture keeps a texture of its own). Each page starts with a white square, so that
// plain fills and triangles join the same calls. A page whose pictures have all been
// released is used again from the start. On a graphics card a picture of its own lies in a
// clear border in a texture whose sides are powers of two, as a page's do: a driver on the
// processor builds drawing code for each kind of texture it meets (tens of milliseconds on
// the thread that draws), and the sides' being powers of two or not makes another kind. On a
// software renderer each picture is also kept as runs, to be drawn without the renderer; a
// picture of one colour (a label) is kept as runs only, and gets its texture when the renderer
// first draws it (scaled, say).
class TextureAtlas {
 public:
  // `shared`: pack into pages (a graphics card); else every picture gets its own texture.
  TextureAtlas(SDL_Renderer* renderer, bool shared) : renderer_(renderer), shared_(shared) {}
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // The surface's pixels as a piece: on a page when `lasting` and the atlas is shared and
  // it fits, else in a texture of its own. Blended, filtered linearly. Empty on failure.
  Piece Store(SDL_Surface* surface, bool lasting);
  void Release(const Piece& piece);
  // The piece's texture, made now from its runs if it has none yet; nullptr on failure.
  SDL_Texture* TextureOf(const Piece& piece);
  // Of a piece and its copy stored for a page, gives back the one not kept: the piece when the
  // copy went into a page, else the copy (no room: the piece keeps its own texture). Whether
  // the copy is kept.
  bool KeepPaged(const Piece& own, const Piece& paged);
  bool Shared() const { return shared_; }
  // The first page, for plain triangles (made now if there is none yet), or nullptr when
  // the atlas is not shared.
  SDL_Texture* White();
  // Opens the next page now, for a frame with time to spare, while the room left on the pages
  // is less than a panel's pop may fill: the picture that fits none of them would otherwise
  // wait for it in a frame that has a lot to store already (about a millisecond on a driver
  // on the processor, which touches a page's memory whole). Pictures still go on the first
  // page they fit on. Whether it opened one.
  bool OpenAhead();

  // Every page's white square's corner, in texture coordinates.
  static constexpr SDL_FPoint kWhite{0.0f, 0.0f};
  // Small pages, made only as they fill: a window's pictures need about one, and a page's
  // pixels stay in memory whole (a driver on the processor keeps them in its own).
  static constexpr int kPageSize = 512;
  static constexpr int kMaxPages = 32;

 private:
  // Pictures in rows (shelves) left to right, each row as high as its first picture.
  struct Shelf {
    int y = 0;       // its top
    int height = 0;
    int x = 0;       // its first free column
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    int live = 0;
    std::vector<Shelf> shelves;
    int top = 0;  // the first row below its shelves
  };

  SDL_Texture* OwnTexture(SDL_Surface* surface) const;
  Piece OwnPage(SDL_Surface* surface) const;
  Piece Place(SDL_Surface* surface);
  bool Fit(Page& page, int w, int h, SDL_Rect& rect) const;
  // The pixels left free on the page, at the ends of its shelves and below them.
  static long Room(const Page& page);
  bool OpenPage();

  SDL_Renderer* renderer_;
  bool shared_;
  std::vector<Page> pages_;
  // Software renderer: each picture's runs, by their address, and its texture once it has one.
  struct Own {
    PixelRuns runs;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<const PixelRuns*, std::unique_ptr<Own>> own_;
};

}  // namespace backends

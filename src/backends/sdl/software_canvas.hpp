#pragma once

#include <SDL.h>

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "backends/sdl/pixel_runs.hpp"

namespace backends {

// Fills straight into the pixels of a software renderer's target (32-bit pixels, 8-bit red,
// green and blue at bits 16, 8 and 0): rectangles, and rounded rectangles row by row. Through
// the renderer a rounded rectangle is three fills and four blended corner copies, every pixel
// of the corners blended; here only the few soft pixels of each row are, and rows are filled
// by the C library's fastest store. Pictures are drawn from their runs of shown pixels, the
// clear ones skipped. Blending is done as SDL's blitters and fills do it, so the picture is
// the one the renderer would draw.
class SoftwareCanvas {
 public:
  // Whether the canvas can draw on `surface`.
  static bool Supports(const SDL_Surface* surface);

  // Draws on `surface` from now on, within `clip` (nullptr: all of it).
  void Target(SDL_Surface* surface, const SDL_Rect* clip);
  void Clip(const SDL_Rect* clip);

  // The whole target but `keep`, unclipped and unblended.
  void Clear(SDL_Color color, const SDL_Rect& keep);
  // Unblended when opaque, else blended as the renderer blends a fill.
  void Fill(const SDL_Rect& rect, SDL_Color color);
  // A rectangle from x0, y0 to x1, y1 whose corners are quarter circles of `radius` pixels,
  // their edges soft over one pixel.
  void FillRoundedRect(int x0, int y0, int x1, int y1, int radius, SDL_Color color);
  // A picture copied unscaled with its top left at x, y, its opacity modulated by `opacity`,
  // blended as the renderer blends a texture. Wholly on the plain part of an opaque rounded
  // rectangle drawn before, it is copied as it was blended on that colour before.
  void Blend(const PixelRuns& picture, int x, int y, Uint8 opacity);
  // What the renderer drew on the target within `rect`, past the canvas.
  void Touched(const SDL_Rect& rect) { Cover(rect); }

 private:
  // A corner's coverage, row by row from its outer edge: `alpha` of radius × radius pixels
  // for the top left corner (the others mirror it), and per row the first pixel the corner
  // touches and the first it covers fully, and where the row's soft pixels begin in a `Lit`.
  struct Corner {
    std::vector<Uint8> alpha;
    std::vector<int> clearTo;
    std::vector<int> solidFrom;
    std::vector<std::size_t> softAt;  // radius + 1 entries: the last is every row's soft pixels
  };

  const Corner& CornerOf(int radius);
  // A corner's soft pixels in one colour over one ground, blended once row by row as first
  // needed: most shapes lie on a plain ground, so their edges are looked up, not blended.
  // Only the soft pixels are kept, a few a row: a square of the radius for every colour and
  // ground came to about a megabyte on the menu.
  struct Lit {
    std::vector<Uint32> pixels;  // row after row, from `Corner::clearTo` to `Corner::solidFrom`
    std::vector<bool> done;      // by row
  };
  struct LitKey {
    int radius;
    Uint32 color;  // with its opacity
    Uint32 under;
    auto operator<=>(const LitKey&) const = default;
  };
  static constexpr std::size_t kMostLit = 256;  // then they are made afresh
  Lit& LitFor(int radius, const Corner& corner, SDL_Color color, Uint32 under);
  // One corner row: its coverage, and its soft pixels over `under` when known.
  struct Edge {
    const Uint8* alpha;
    const Uint32* lit;  // from pixel `clear` on
    Uint32 under;
    int clear;
    int soft;
  };
  // One row of a rounded rectangle: the soft pixels at either end blended, the rest filled.
  void Row(int y, int x0, int x1, const Edge& edge, SDL_Color color);
  void Run(Uint32* from, int count, SDL_Color color);
  // The blended fill of one colour, made again only when the colour changes.
  struct FillTable {
    bool ready = false;
    SDL_Color color{};
    Uint8 scaled[256];  // d × (255 − a) / 255
    Uint32 a = 0, r = 0, g = 0, b = 0;  // the colour premultiplied by its opacity
  };
  const FillTable& TableFor(SDL_Color color);
  Uint32* At(int x, int y) const {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch) + x;
  }

  // Where an opaque rounded rectangle left its colour plain (within its clip, its corners'
  // soft pixels excepted), and the pictures drawn on it since.
  struct Ground {
    SDL_Rect box;
    int radius;
    const Corner* corner;  // nullptr when square
    SDL_Rect clip;
    Uint32 pixel;
    std::array<SDL_Rect, 2> used;
    int usedCount;
  };
  // The ground `rect` lies on wholly, where no picture has been drawn yet, or nullptr.
  Ground* GroundUnder(const SDL_Rect& rect);
  // Drawing within `rect` that leaves no ground plain there.
  void Cover(const SDL_Rect& rect);
  // The picture over `ground`'s colour, or its shades, made the second time it lands on it;
  // nullptr before.
  const PixelRuns::OnGround* OnGround(const PixelRuns& picture, Uint32 ground, Uint8 opacity);

  SDL_Surface* surface_ = nullptr;
  SDL_Rect clip_{};
  std::map<int, Corner> corners_;
  std::map<LitKey, Lit> lit_;
  FillTable table_;
  std::vector<Ground> grounds_;
};

}  // namespace backends

#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

namespace backends {

// Fills straight into the pixels of a software renderer's target (32-bit pixels, 8-bit red,
// green and blue at bits 16, 8 and 0): rectangles, and rounded rectangles row by row. Through
// the renderer a rounded rectangle is three fills and four blended corner copies, every pixel
// of the corners blended; here only the few soft pixels of each row are, and rows are filled
// by the C library's fastest store. (Copies of labels and icons stay with the renderer: its
// vector blitter blends them faster than plain code does.) Blending is done as SDL's blitters
// and fills do it, so the picture is the one the renderer would draw.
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

 private:
  // A corner's coverage, row by row from its outer edge: `alpha` of radius × radius pixels
  // for the top left corner (the others mirror it), and per row the first pixel the corner
  // touches and the first it covers fully.
  struct Corner {
    std::vector<Uint8> alpha;
    std::vector<int> clearTo;
    std::vector<int> solidFrom;
  };

  const Corner& CornerOf(int radius);
  // One row of a rounded rectangle: the soft pixels at either end blended, the rest filled.
  void Row(int y, int x0, int x1, const Uint8* left, int clear, int soft, SDL_Color color);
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

  SDL_Surface* surface_ = nullptr;
  SDL_Rect clip_{};
  std::map<int, Corner> corners_;
  FillTable table_;
};

}  // namespace backends

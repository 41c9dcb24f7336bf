#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace backends {

// A picture's pixels kept as runs of the ones that show, row by row: the clear stretches of a
// label or an icon cost nothing to draw, and no renderer call is made for a copy. A run may
// hold a few clear pixels too. 32-bit pixels, 8-bit alpha, red, green and blue from bit 24 down,
// also for a picture whose red and blue lay the other way round (SDL's RGBA32, as SVGs load).
class PixelRuns {
 public:
  struct Run {
    std::uint16_t x;       // its first column
    std::uint16_t length;  // in pixels
    std::uint32_t first;   // its first pixel in `Pixels()`
  };

  static constexpr int kStep = 4;  // pixels blended at once
  static constexpr int kGap = 8;   // fewer clear pixels in a row join the runs either side

  // Empty (no rows) unless `surface` is ARGB8888 or ABGR8888 and fits.
  static PixelRuns Of(const SDL_Surface* surface);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The runs of row `y`, from `RowBegin(y)` to `RowBegin(y + 1)`.
  const Run* RowBegin(int y) const { return runs_.data() + rows_[static_cast<std::size_t>(y)]; }
  const Uint32* Pixels() const { return pixels_.data(); }
  // Whether the picture's red and blue lay the other way round: SDL blends it with other
  // rounding then.
  bool Reordered() const { return reordered_; }

  // The picture as drawn whole over a plain ground, kept with it for whoever draws it: a
  // label drawn on the same tile frame after frame is then copied rather than blended.
  // `pixels` stays empty until the picture comes to the same ground a second time.
  struct OnGround {
    Uint32 ground;
    Uint8 opacity;
    std::vector<Uint32> pixels;  // Width() × Height()
  };
  static constexpr std::size_t kMostGrounds = 4;  // then the oldest is dropped
  std::vector<OnGround>& Grounds() const { return grounds_; }

 private:
  int width_ = 0;
  int height_ = 0;
  bool reordered_ = false;
  std::vector<std::uint32_t> rows_;  // height + 1 entries: each row's first run
  std::vector<Run> runs_;
  std::vector<Uint32> pixels_;
  mutable std::vector<OnGround> grounds_;
};

}  // namespace backends

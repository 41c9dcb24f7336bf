#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace backends {

// A picture's pixels kept as runs of the ones that show, row by row: the clear stretches of a
// label or an icon cost nothing to draw, and no renderer call is made for a copy. A run may
// hold a few clear pixels too. 32-bit pixels, 8-bit alpha, red, green and blue from bit 24 down,
// or with red and blue the other way round (SDL's RGBA32, as SVGs load). The picture is held
// once: the runs read the pixels where a software renderer keeps its texture, or, for a picture
// of one colour (a label), keep only the runs' opacities.
class PixelRuns {
 public:
  struct Run {
    std::uint16_t x;       // its first column
    std::uint16_t length;  // in pixels
    std::uint32_t first;   // of one colour: its first pixel's opacity in `Opacities()`
  };

  static constexpr int kStep = 4;  // pixels blended at once
  static constexpr int kGap = 8;   // fewer clear pixels in a row join the runs either side

  // Whether runs can be made of a picture in `format`.
  static bool Drawable(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
  }
  // The runs of a streaming texture of a software renderer: locking it lends out the pixels
  // it keeps in memory, which stay where they are while the texture lives. Empty (no rows)
  // unless its format is drawable, it fits and it can be locked.
  static PixelRuns Of(SDL_Texture* texture);
  // The runs of an ARGB8888 picture whose pixels, clear ones too, all have one red, green and
  // blue, as a rendered label's have: a quarter of its bytes. Empty unless it is one.
  static PixelRuns OfOneColour(const SDL_Surface* surface);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The runs of row `y`, from `RowBegin(y)` to `RowBegin(y + 1)`.
  const Run* RowBegin(int y) const { return runs_.data() + rows_[static_cast<std::size_t>(y)]; }
  // Not of one colour: the pixels of row `y`, of which the runs say which show.
  const Uint32* Row(int y) const {
    return reinterpret_cast<const Uint32*>(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_);
  }
  // Whether the picture is of one colour, `Colour()`, its pixels' opacities in `Opacities()`.
  bool OneColour() const { return pixels_ == nullptr; }
  Uint32 Colour() const { return colour_; }
  const Uint8* Opacities() const { return opacities_.data(); }
  // Of one colour: the picture's pixels again, all of them, for a texture when one is needed;
  // the caller frees it.
  SDL_Surface* Surface() const;
  // Whether the picture's red and blue lay the other way round: SDL blends it with other
  // rounding then.
  bool Reordered() const { return reordered_; }

  // The picture as drawn whole over a plain ground, kept with it for whoever draws it: a
  // label drawn on the same tile frame after frame is then copied rather than blended.
  // `pixels` stays empty until the picture comes to the same ground a second time. A picture
  // of one colour is then shaded from the ground's 256 shades of it, one for each opacity (a
  // kilobyte), and copied only once it has come there `kCopiedFrom` times, as a screen drawn
  // for two seconds does: a copy costs four bytes a pixel for each ground, the shading four
  // times a copy's work.
  struct OnGround {
    Uint32 ground;
    Uint8 opacity;
    int landed = 1;       // times it came to the ground, up to kCopiedFrom
    bool shades = false;  // `pixels` are the shades, else the picture: Width() × Height()
    std::vector<Uint32> pixels;
  };
  static constexpr std::size_t kMostGrounds = 4;  // then the oldest is dropped
  static constexpr int kCopiedFrom = 120;
  std::vector<OnGround>& Grounds() const { return grounds_; }

 private:
  // The runs of `w` × `h` pixels at `pixels`, rows `pitch` bytes apart; `opacities` keeps
  // the runs' opacities.
  static PixelRuns Scan(const Uint8* pixels, int pitch, int w, int h, bool opacities);

  int width_ = 0;
  int height_ = 0;
  bool reordered_ = false;
  const Uint8* pixels_ = nullptr;  // the texture's, unless of one colour
  int pitch_ = 0;
  Uint32 colour_ = 0;  // of one colour: its red, green and blue
  std::vector<std::uint32_t> rows_;  // height + 1 entries: each row's first run
  std::vector<Run> runs_;
  std::vector<Uint8> opacities_;
  mutable std::vector<OnGround> grounds_;
};

}  // namespace backends

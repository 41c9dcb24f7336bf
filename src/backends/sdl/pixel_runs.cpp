/*
 * Finds the stretches of a 32-bit picture that are not clear and stores them as runs, with an
 * index of where each row's runs begin. Both makers check format and size, then share Scan: Of
 * leaves the runs reading the texture's own memory, while OfOneColour copies the opacities out and
 * no longer needs its surface. Surface turns the second kind back into pixels.
 */
#include "backends/sdl/pixel_runs.hpp"

#include <algorithm>
#include <limits>

namespace backends {

namespace {

// Run holds columns and lengths in 16 bits, so larger pictures are refused before Scan narrows
// them.
constexpr int kMost = std::numeric_limits<std::uint16_t>::max();

const Uint32* RowOf(const Uint8* pixels, int pitch, int y) {
  return reinterpret_cast<const Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
}

}  // namespace

PixelRuns PixelRuns::Scan(const Uint8* pixels, int pitch, int w, int h, bool opacities) {
  PixelRuns runs;
  runs.width_ = w;
  runs.height_ = h;
  runs.rows_.reserve(static_cast<std::size_t>(h) + 1);
  for (int y = 0; y < h; ++y) {
    runs.rows_.push_back(static_cast<std::uint32_t>(runs.runs_.size()));
    const Uint32* row = RowOf(pixels, pitch, y);
    int x = 0;
    while (x < w) {
      while (x < w && (row[x] >> 24) == 0) ++x;
      if (x == w) break;
      // A run takes in gaps shorter than kGap and is a whole number of kStep pixels where the
      // row has room: fewer and wider runs blend faster than many short ones.
      const int from = x;
      int to = x;
      // `clear` counts clear pixels since the last one that shows; `to` moves only past showing
      // pixels, so a trailing gap stays out.
      for (int clear = 0; x < w && clear < kGap; ++x) {
        clear = (row[x] >> 24) == 0 ? clear + 1 : 0;
        if (clear == 0) to = x + 1;
      }
      // Rounds the length up to whole steps: pixels 3 to 7 make 5, rounded to 8, so the run covers
      // 3 to 10. In a row of 10 it ends at 10 and starts at 2 instead. That shift is under kStep,
      // too little to reach back over a gap of kGap into the run before.
      const int length = (to - from + kStep - 1) / kStep * kStep;
      to = std::min(w, from + length);
      const int start = std::max(0, to - length);
      runs.runs_.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(to - start),
                            static_cast<std::uint32_t>(runs.opacities_.size())});
      if (opacities) {
        for (int i = start; i < to; ++i) runs.opacities_.push_back(static_cast<Uint8>(row[i] >> 24));
      }
      x = to;
    }
  }
  // Closes the last row, whose end is read as RowBegin(height).
  runs.rows_.push_back(static_cast<std::uint32_t>(runs.runs_.size()));
  return runs;
}

PixelRuns PixelRuns::Of(SDL_Texture* texture) {
  Uint32 format = 0;
  int access = 0;
  int w = 0;
  int h = 0;
  if (!texture || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || !Drawable(format) ||
      access != SDL_TEXTUREACCESS_STREAMING || w > kMost || h > kMost) {
    return {};
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return {};
  SDL_UnlockTexture(texture);
  PixelRuns runs = Scan(static_cast<const Uint8*>(pixels), pitch, w, h, false);
  runs.pixels_ = static_cast<const Uint8*>(pixels);
  runs.pitch_ = pitch;
  runs.reordered_ = format == SDL_PIXELFORMAT_ABGR8888;
  return runs;
}

PixelRuns PixelRuns::OfOneColour(const SDL_Surface* surface) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || surface->w <= 0 || surface->h <= 0 ||
      surface->w > kMost || surface->h > kMost) {
    return {};
  }
  const auto* pixels = static_cast<const Uint8*>(surface->pixels);
  const Uint32 colour = RowOf(pixels, surface->pitch, 0)[0] & 0xffffffu;
  for (int y = 0; y < surface->h; ++y) {
    const Uint32* row = RowOf(pixels, surface->pitch, y);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & 0xffffffu) != colour) return {};
    }
  }
  PixelRuns runs = Scan(pixels, surface->pitch, surface->w, surface->h, true);
  runs.colour_ = colour;
  return runs;
}

SDL_Surface* PixelRuns::Surface() const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    // Every pixel starts clear in the one colour; its top byte is zero, so the opacity can simply
    // be OR-ed in.
    std::fill(row, row + width_, colour_);
    for (const Run* run = RowBegin(y); run != RowBegin(y + 1); ++run) {
      for (int i = 0; i < run->length; ++i) row[run->x + i] |= Uint32{opacities_[run->first + i]} << 24;
    }
  }
  return surface;
}

}  // namespace backends

#include "backends/sdl/pixel_runs.hpp"

#include <algorithm>
#include <limits>

namespace backends {

PixelRuns PixelRuns::Of(SDL_Texture* texture) {
  PixelRuns runs;
  constexpr int kMost = std::numeric_limits<std::uint16_t>::max();
  Uint32 format = 0;
  int access = 0;
  int w = 0;
  int h = 0;
  if (!texture || SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || !Drawable(format) ||
      access != SDL_TEXTUREACCESS_STREAMING || w > kMost || h > kMost) {
    return runs;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return runs;
  SDL_UnlockTexture(texture);
  runs.pixels_ = static_cast<const Uint8*>(pixels);
  runs.pitch_ = pitch;
  runs.reordered_ = format == SDL_PIXELFORMAT_ABGR8888;
  runs.width_ = w;
  runs.height_ = h;
  runs.rows_.reserve(static_cast<std::size_t>(h) + 1);
  for (int y = 0; y < h; ++y) {
    runs.rows_.push_back(static_cast<std::uint32_t>(runs.runs_.size()));
    const Uint32* row = runs.Row(y);
    int x = 0;
    while (x < w) {
      while (x < w && (row[x] >> 24) == 0) ++x;
      if (x == w) break;
      // A run takes in gaps shorter than kGap and is a whole number of kStep pixels where the
      // row has room: fewer and wider runs blend faster than many short ones.
      const int from = x;
      int to = x;
      for (int clear = 0; x < w && clear < kGap; ++x) {
        clear = (row[x] >> 24) == 0 ? clear + 1 : 0;
        if (clear == 0) to = x + 1;
      }
      const int length = (to - from + kStep - 1) / kStep * kStep;
      to = std::min(w, from + length);
      const int start = std::max(0, to - length);
      runs.runs_.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(to - start)});
      x = to;
    }
  }
  runs.rows_.push_back(static_cast<std::uint32_t>(runs.runs_.size()));
  return runs;
}

}  // namespace backends

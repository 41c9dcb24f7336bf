#include "backends/sdl/pixel_runs.hpp"

#include <algorithm>
#include <limits>

namespace backends {

PixelRuns PixelRuns::Of(const SDL_Surface* surface) {
  PixelRuns runs;
  constexpr int kMost = std::numeric_limits<std::uint16_t>::max();
  const Uint32 format = surface ? surface->format->format : 0;
  if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) || surface->w > kMost ||
      surface->h > kMost) {
    return runs;
  }
  runs.reordered_ = format == SDL_PIXELFORMAT_ABGR8888;
  runs.width_ = surface->w;
  runs.height_ = surface->h;
  runs.rows_.reserve(static_cast<std::size_t>(surface->h) + 1);
  for (int y = 0; y < surface->h; ++y) {
    runs.rows_.push_back(static_cast<std::uint32_t>(runs.runs_.size()));
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    int x = 0;
    while (x < surface->w) {
      while (x < surface->w && (row[x] >> 24) == 0) ++x;
      if (x == surface->w) break;
      // A run takes in gaps shorter than kGap and is a whole number of kStep pixels where the
      // row has room: fewer and wider runs blend faster than many short ones.
      const int from = x;
      int to = x;
      for (int clear = 0; x < surface->w && clear < kGap; ++x) {
        clear = (row[x] >> 24) == 0 ? clear + 1 : 0;
        if (clear == 0) to = x + 1;
      }
      const int length = (to - from + kStep - 1) / kStep * kStep;
      to = std::min(surface->w, from + length);
      const int start = std::max(0, to - length);
      runs.runs_.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(to - start),
                            static_cast<std::uint32_t>(runs.pixels_.size())});
      runs.pixels_.insert(runs.pixels_.end(), row + start, row + to);
      if (runs.reordered_) {
        for (auto p = runs.pixels_.end() - (to - start); p != runs.pixels_.end(); ++p) {
          *p = (*p & 0xff00ff00u) | ((*p >> 16) & 0xffu) | ((*p & 0xffu) << 16);
        }
      }
      x = to;
    }
  }
  runs.rows_.push_back(static_cast<std::uint32_t>(runs.runs_.size()));
  return runs;
}

}  // namespace backends

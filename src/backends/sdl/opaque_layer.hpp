#pragma once

#include <SDL.h>

#include <vector>

#include "backends/sdl/mesh.hpp"

namespace backends {

// Opaque rectangles on whole pixels gathered for one unblended draw. What a later one covers
// of a larger earlier one is cut out of that one: a rasteriser on the processor pays for
// every pixel, and the board's tray lies mostly under its tiles.
class OpaqueLayer {
 public:
  struct Rect {
    SDL_FRect where;
    SDL_Color color;
  };

  void Add(const SDL_FRect& where, SDL_Color color);
  bool Empty() const { return rects_.empty(); }
  void Clear() { rects_.clear(); }
  // Every rectangle as plain triangles in `mesh`.
  void Into(Mesh& mesh) const;
  const std::vector<Rect>& Rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
  std::vector<Rect> cut_;  // kept for its capacity
};

}  // namespace backends

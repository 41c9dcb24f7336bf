#pragma once

#include <SDL.h>

#include <span>
#include <vector>

namespace backends {

// A colour that may blend from `from` (at `start`) to `to` (at `end`) along the segment
// between the two points; a plain colour when both are the same.
struct Paint {
  SDL_Color from{255, 255, 255, 255};
  SDL_Color to{255, 255, 255, 255};
  SDL_FPoint start{};
  SDL_FPoint end{};

  static Paint Plain(SDL_Color color) { return {color, color, {}, {}}; }
  SDL_Color At(SDL_FPoint p) const;
};

// Untextured triangles gathered for one SDL_RenderGeometry call. Its buffers keep their
// capacity between frames, so a steady scene allocates nothing.
class Mesh {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  bool Empty() const { return indices_.empty(); }
  // Draws and clears the triangles gathered so far.
  void Flush(SDL_Renderer* renderer);

  // A convex outline filled with `paint`, its edge fading out over `feather` pixels centred
  // on the outline (0: a hard edge).
  void Convex(std::span<const SDL_FPoint> outline, const Paint& paint, float feather);
  // A fan from `centre` over an open chain of outline points.
  void Fan(SDL_FPoint centre, std::span<const SDL_FPoint> chain, const Paint& paint);
  // A quarter disc around `centre` from angle `from` (0 pointing right, growing clockwise on
  // the screen) over π/2, only its curved edge fading out over `feather` pixels: a rounded
  // corner whose straight sides meet other shapes edge to edge.
  void Corner(SDL_FPoint centre, float radius, float from, SDL_Color color, float feather);
  // A disc whose colour fades smoothly from `color` at the centre to nothing at `radius`.
  void Halo(SDL_FPoint centre, float radius, SDL_Color color);

 private:
  int Add(SDL_FPoint p, SDL_Color color);
  void Triangle(int a, int b, int c);

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_FPoint> normals_;
};

}  // namespace backends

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

// Triangles gathered for one SDL_RenderGeometry call, from one texture or none. Plain ones
// sample the texture's white corner (texture coordinates 0, 0) when it has one. Its buffers
// keep their capacity between frames, so a steady scene allocates nothing.
class Mesh {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
    boxes_.clear();
  }
  bool Empty() const { return indices_.empty(); }
  // What is gathered, as SDL_RenderGeometry gets it.
  const std::vector<SDL_Vertex>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  // Whether anything gathered so far covers part of `rect` (by the bounds of each piece).
  bool Overlaps(const SDL_FRect& rect) const;
  // Whether `Use` with this texture, or plain triangles, keep what is gathered.
  bool Keeps(SDL_Texture* texture) const { return texture == texture_; }
  bool KeepsPlain() const { return !texture_ || white_; }
  // Draws and clears the triangles gathered so far.
  void Flush(SDL_Renderer* renderer);
  // What follows is drawn from `texture` (`white`: it has the white corner for plain
  // triangles); what was gathered from another is drawn first.
  void Use(SDL_Renderer* renderer, SDL_Texture* texture, bool white);

  // `source` of the texture in use (`size` pixels) copied to `where`, its colours multiplied
  // by `tint`.
  void Quad(const SDL_Rect& source, SDL_Point size, const SDL_FRect& where, SDL_Color tint);
  // A plain rectangle.
  void Rect(const SDL_FRect& where, SDL_Color color);

  // A convex outline filled with `paint`, its edge fading out over `feather` pixels centred
  // on the outline (0: a hard edge).
  void Convex(std::span<const SDL_FPoint> outline, const Paint& paint, float feather);
  // A fan from `centre` over an open chain of outline points.
  void Fan(SDL_FPoint centre, std::span<const SDL_FPoint> chain, const Paint& paint);

 private:
  int Add(SDL_FPoint p, SDL_Color color, SDL_FPoint uv = {0.0f, 0.0f});
  // The bounds of the vertices from `first` on, as one piece.
  void Bound(std::size_t first);
  void Triangle(int a, int b, int c);
  // A triangle of no area at `at`: it draws nothing.
  void NoArea(SDL_FPoint at);
  void TwoTriangles(int first);

  SDL_Texture* texture_ = nullptr;
  bool white_ = false;

  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_FPoint> normals_;
  std::vector<SDL_FRect> boxes_;
};

}  // namespace backends

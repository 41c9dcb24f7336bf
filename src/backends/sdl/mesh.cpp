#include "backends/sdl/mesh.hpp"

#include <algorithm>
#include <cmath>

namespace backends {

namespace {

Uint8 Mix(Uint8 a, Uint8 b, float t) { return static_cast<Uint8>(std::lround(a + (b - a) * t)); }

SDL_FPoint Normalized(SDL_FPoint v) {
  const float length = std::hypot(v.x, v.y);
  return length > 0.0f ? SDL_FPoint{v.x / length, v.y / length} : SDL_FPoint{0.0f, 0.0f};
}

SDL_Color Transparent(SDL_Color color) {
  color.a = 0;
  return color;
}

}  // namespace

SDL_Color Paint::At(SDL_FPoint p) const {
  if (from.r == to.r && from.g == to.g && from.b == to.b && from.a == to.a) return from;
  const float dx = end.x - start.x;
  const float dy = end.y - start.y;
  const float lengthSquared = dx * dx + dy * dy;
  if (lengthSquared <= 0.0f) return from;
  const float t = std::clamp(((p.x - start.x) * dx + (p.y - start.y) * dy) / lengthSquared, 0.0f, 1.0f);
  return {Mix(from.r, to.r, t), Mix(from.g, to.g, t), Mix(from.b, to.b, t), Mix(from.a, to.a, t)};
}

int Mesh::Add(SDL_FPoint p, SDL_Color color, SDL_FPoint uv) {
  vertices_.push_back({p, color, uv});
  return static_cast<int>(vertices_.size()) - 1;
}

void Mesh::Triangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void Mesh::Bound(std::size_t first) {
  if (first >= vertices_.size()) return;
  SDL_FPoint min = vertices_[first].position;
  SDL_FPoint max = min;
  for (std::size_t i = first + 1; i < vertices_.size(); ++i) {
    const SDL_FPoint p = vertices_[i].position;
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  boxes_.push_back({min.x, min.y, max.x - min.x, max.y - min.y});
}

bool Mesh::Overlaps(const SDL_FRect& rect) const {
  return std::any_of(boxes_.begin(), boxes_.end(), [&](const SDL_FRect& box) {
    return box.x < rect.x + rect.w && rect.x < box.x + box.w && box.y < rect.y + rect.h && rect.y < box.y + box.h;
  });
}

void Mesh::Flush(SDL_Renderer* renderer) {
  if (!Empty()) {
    SDL_RenderGeometry(renderer, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  Clear();
}

void Mesh::Use(SDL_Renderer* renderer, SDL_Texture* texture, bool white) {
  if (texture == texture_) return;
  Flush(renderer);
  texture_ = texture;
  white_ = white;
}

void Mesh::TwoTriangles(int first) {
  Triangle(first, first + 1, first + 2);
  Triangle(first, first + 2, first + 3);
}

void Mesh::Quad(const SDL_Rect& source, SDL_Point size, const SDL_FRect& where, SDL_Color tint) {
  // A driver on the processor sets the two triangles of a quad up as one rectangle when they
  // come as one group of six vertices, from other corners than the triangles' own. Copied
  // pixel for pixel that changes nothing; drawn scaled or off whole pixels, the picture would
  // sample a level apart here and there from how it has always looked, so its triangles are
  // kept in two groups by an empty triangle before them, and one after for the quads to come.
  const bool exact = where.w == static_cast<float>(source.w) && where.h == static_cast<float>(source.h) &&
                     where.x == std::floor(where.x) && where.y == std::floor(where.y);
  const bool split = !exact && indices_.size() % 6 == 0;
  const SDL_FPoint centre{where.x + 0.5f * where.w, where.y + 0.5f * where.h};
  if (split) NoArea(centre);
  const float u0 = static_cast<float>(source.x) / static_cast<float>(size.x);
  const float v0 = static_cast<float>(source.y) / static_cast<float>(size.y);
  const float u1 = static_cast<float>(source.x + source.w) / static_cast<float>(size.x);
  const float v1 = static_cast<float>(source.y + source.h) / static_cast<float>(size.y);
  const int first = Add({where.x, where.y}, tint, {u0, v0});
  Add({where.x + where.w, where.y}, tint, {u1, v0});
  Add({where.x + where.w, where.y + where.h}, tint, {u1, v1});
  Add({where.x, where.y + where.h}, tint, {u0, v1});
  TwoTriangles(first);
  if (split) NoArea(centre);
  boxes_.push_back(where);
}

void Mesh::NoArea(SDL_FPoint at) {
  const int v = Add(at, {0, 0, 0, 0});
  Triangle(v, v, v);
}

void Mesh::Rect(const SDL_FRect& where, SDL_Color color) {
  const int first = Add({where.x, where.y}, color);
  Add({where.x + where.w, where.y}, color);
  Add({where.x + where.w, where.y + where.h}, color);
  Add({where.x, where.y + where.h}, color);
  TwoTriangles(first);
  boxes_.push_back(where);
}

void Mesh::Convex(std::span<const SDL_FPoint> outline, const Paint& paint, float feather) {
  const std::size_t n = outline.size();
  if (n < 3) return;
  const int base = static_cast<int>(vertices_.size());
  if (feather <= 0.0f) {
    for (SDL_FPoint p : outline) Add(p, paint.At(p));
    for (std::size_t k = 1; k + 1 < n; ++k) Triangle(base, base + static_cast<int>(k), base + static_cast<int>(k) + 1);
    Bound(static_cast<std::size_t>(base));
    return;
  }
  // Outward edge normals, whichever way the outline runs.
  float area = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const SDL_FPoint p = outline[i];
    const SDL_FPoint q = outline[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  const float side = area >= 0.0f ? 1.0f : -1.0f;
  normals_.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const SDL_FPoint p = outline[i];
    const SDL_FPoint q = outline[(i + 1) % n];
    normals_.push_back(Normalized({side * (q.y - p.y), side * (p.x - q.x)}));
  }
  // Each point becomes an opaque inner one and a clear outer one, half the feather either
  // side, pushed along the mitre so that straight edges keep their width at sharp corners.
  for (std::size_t i = 0; i < n; ++i) {
    const SDL_FPoint before = normals_[(i + n - 1) % n];
    const SDL_FPoint after = normals_[i];
    const SDL_FPoint mitre = Normalized({before.x + after.x, before.y + after.y});
    const float reach = 0.5f * feather / std::max(mitre.x * after.x + mitre.y * after.y, 0.5f);
    const SDL_FPoint p = outline[i];
    const SDL_Color color = paint.At(p);
    Add({p.x - mitre.x * reach, p.y - mitre.y * reach}, color);
    Add({p.x + mitre.x * reach, p.y + mitre.y * reach}, Transparent(color));
  }
  for (std::size_t k = 1; k + 1 < n; ++k) {
    Triangle(base, base + 2 * static_cast<int>(k), base + 2 * static_cast<int>(k) + 2);
  }
  for (std::size_t k = 0; k < n; ++k) {
    const int inner = base + 2 * static_cast<int>(k);
    const int next = base + 2 * static_cast<int>((k + 1) % n);
    Triangle(inner, inner + 1, next + 1);
    Triangle(inner, next + 1, next);
  }
  Bound(static_cast<std::size_t>(base));
}

void Mesh::Fan(SDL_FPoint centre, std::span<const SDL_FPoint> chain, const Paint& paint) {
  if (chain.size() < 2) return;
  const int hub = Add(centre, paint.At(centre));
  for (SDL_FPoint p : chain) Add(p, paint.At(p));
  for (std::size_t k = 1; k < chain.size(); ++k) Triangle(hub, hub + static_cast<int>(k), hub + static_cast<int>(k) + 1);
  Bound(static_cast<std::size_t>(hub));
}

}  // namespace backends

#include "backends/sdl/opaque_layer.hpp"

#include <algorithm>

namespace backends {

namespace {

float Area(const SDL_FRect& r) { return r.w * r.h; }

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void OpaqueLayer::Add(const SDL_FRect& where, SDL_Color color) {
  if (where.w <= 0.0f || where.h <= 0.0f) return;
  cut_.clear();
  for (const Rect& earlier : rects_) {
    const SDL_FRect& a = earlier.where;
    // Smaller ones are left whole: cutting them would cost more triangles than pixels saved.
    if (!Overlap(a, where) || Area(a) <= Area(where)) {
      cut_.push_back(earlier);
      continue;
    }
    // What is left of it above, below, then beside the new one.
    const float top = std::max(a.y, where.y);
    const float bottom = std::min(a.y + a.h, where.y + where.h);
    auto keep = [&](float x, float y, float w, float h) {
      if (w > 0.0f && h > 0.0f) cut_.push_back({{x, y, w, h}, earlier.color});
    };
    keep(a.x, a.y, a.w, top - a.y);
    keep(a.x, bottom, a.w, a.y + a.h - bottom);
    keep(a.x, top, where.x - a.x, bottom - top);
    keep(where.x + where.w, top, a.x + a.w - where.x - where.w, bottom - top);
  }
  cut_.push_back({where, color});
  rects_.swap(cut_);
}

void OpaqueLayer::Into(Mesh& mesh) const {
  for (const Rect& rect : rects_) mesh.Rect(rect.where, rect.color);
}

}  // namespace backends

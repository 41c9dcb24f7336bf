#include "backends/sdl/mask_cache.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace backends {

namespace {

// The opacity of a halo's pixel at distance `d` from its centre.
Uint8 HaloAlpha(float d, float radius) {
  const float left = std::max(1.0f - d / radius, 0.0f);
  return static_cast<Uint8>(std::lround(left * left * 255.0f));
}

}  // namespace

Uint8 MaskCache::EdgeAlpha(float distance, float radius) {
  return static_cast<Uint8>(std::lround(std::clamp(radius + 0.5f - distance, 0.0f, 1.0f) * 255.0f));
}

MaskCache::~MaskCache() {
  for (auto& [key, slot] : masks_) atlas_.Release(slot.piece);
}

Piece MaskCache::Get(Shape shape, int radius, Uint32 rgb) {
  if (radius < 1) return {};
  const Key key{shape, radius, rgb & 0xffffffu};
  auto [slot, added] = masks_.try_emplace(key);
  if (added) slot->second.piece = Make(key);
  slot->second.lastUsed = frame_;
  return slot->second.piece;
}

Piece MaskCache::Make(const Key& key) const {
  const Shape shape = key.shape;
  const int radius = key.radius;
  const bool corner = shape != Shape::Disc && shape != Shape::Halo;
  const int size = corner ? radius : shape == Shape::Disc ? 2 * radius + 2 : 2 * radius;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return {};
  // Where the round part is centred: a corner's centre is the inner corner of its square.
  float cx = 0.5f * static_cast<float>(size);
  float cy = cx;
  if (corner) {
    cx = shape == Shape::TopRight || shape == Shape::BottomRight ? 0.0f : static_cast<float>(radius);
    cy = shape == Shape::TopRight || shape == Shape::TopLeft ? static_cast<float>(radius) : 0.0f;
  }
  const float r = static_cast<float>(radius);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      const Uint32 alpha = shape == Shape::Halo ? HaloAlpha(d, r) : EdgeAlpha(d, r);
      row[x] = (alpha << 24) | key.rgb;
    }
  }
  const Piece piece = atlas_.Store(surface, true);
  SDL_FreeSurface(surface);
  return piece;
}

void MaskCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;  // a sweep now and then is enough
  for (auto it = masks_.begin(); it != masks_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      atlas_.Release(it->second.piece);
      it = masks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace backends

#include "backends/sdl/mask_cache.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace backends {

namespace {

// How much of the pixel at distance `d` from the centre the shape covers.
float Coverage(MaskCache::Shape shape, float d, float radius) {
  if (shape == MaskCache::Shape::Halo) {
    const float left = std::max(1.0f - d / radius, 0.0f);
    return left * left;
  }
  return std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
}

}  // namespace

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
      const auto alpha = static_cast<Uint32>(std::lround(Coverage(shape, d, r) * 255.0f));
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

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
  auto slot = masks_.find(key);
  if (slot == masks_.end()) slot = Make(key);
  slot->second.lastUsed = frame_;
  return slot->second.piece;
}

std::map<MaskCache::Key, MaskCache::Slot>::iterator MaskCache::Make(const Key& key) {
  const bool corner = key.shape != Shape::Disc && key.shape != Shape::Halo;
  const int radius = key.radius;
  // A corner is a quarter of the disc of its radius, inside the disc's clear edge.
  const int size = key.shape == Shape::Halo ? 2 * radius : 2 * radius + 2;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return masks_.try_emplace(key).first;
  const auto row = [surface](int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
  };
  // The shape is the same in its four quarters, mirrored: one quarter is worked out, and
  // only once for a radius made in many colours in a row.
  const int half = size / 2;
  const bool halo = key.shape == Shape::Halo;
  if (quarter_.radius != radius || quarter_.halo != halo) {
    quarter_ = {halo, radius, std::vector<Uint8>(static_cast<std::size_t>(half * half))};
    const float centre = static_cast<float>(half);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < half; ++y) {
      for (int x = 0; x < half; ++x) {
        const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
        quarter_.alpha[static_cast<std::size_t>(y * half + x)] = halo ? HaloAlpha(d, r) : EdgeAlpha(d, r);
      }
    }
  }
  for (int y = 0; y < half; ++y) {
    Uint32* top = row(y);
    Uint32* bottom = row(size - 1 - y);
    const Uint8* alpha = &quarter_.alpha[static_cast<std::size_t>(y * half)];
    for (int x = 0; x < half; ++x) {
      top[x] = top[size - 1 - x] = bottom[x] = bottom[size - 1 - x] = (Uint32{alpha[x]} << 24) | key.rgb;
    }
  }
  if (!corner) {
    const auto slot = masks_.try_emplace(key).first;
    slot->second.piece = atlas_.Store(surface, true);
    SDL_FreeSurface(surface);
    return slot;
  }
  // The four corners of a rectangle are asked for together: all four are made from one disc,
  // stored in the order they are asked for.
  for (const Shape quarter : {Shape::TopRight, Shape::BottomRight, Shape::BottomLeft, Shape::TopLeft}) {
    const auto [slot, added] = masks_.try_emplace(Key{quarter, radius, key.rgb});
    if (!added) continue;
    const bool right = quarter == Shape::TopRight || quarter == Shape::BottomRight;
    const bool bottom = quarter == Shape::BottomRight || quarter == Shape::BottomLeft;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(row(1 + (bottom ? radius : 0)) + 1 + (right ? radius : 0),
                                                           radius, radius, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    slot->second.piece = atlas_.Store(part, true);
    SDL_FreeSurface(part);
  }
  SDL_FreeSurface(surface);
  return masks_.find(key);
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

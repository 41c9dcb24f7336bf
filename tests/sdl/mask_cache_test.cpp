#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "backends/sdl/mask_cache.hpp"
#include "backends/sdl/texture_atlas.hpp"

namespace {

using backends::MaskCache;
using Shape = MaskCache::Shape;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

constexpr Uint32 kRgb = 0x3a7fd2u;

// What a mask's pixel is, worked out on its own from where the shape's round part is centred:
// a corner's at the inner corner of its square, a disc's and a halo's at the middle.
Uint32 Expected(Shape shape, int radius, int x, int y) {
  const float r = static_cast<float>(radius);
  float cx = 0.0f;
  float cy = 0.0f;
  switch (shape) {
    case Shape::TopRight: cy = r; break;
    case Shape::BottomRight: break;
    case Shape::BottomLeft: cx = r; break;
    case Shape::TopLeft: cx = cy = r; break;
    case Shape::Disc: cx = cy = r + 1.0f; break;
    case Shape::Halo: cx = cy = r; break;
  }
  const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
  const float left = std::max(1.0f - d / r, 0.0f);
  const Uint32 alpha = shape == Shape::Halo ? static_cast<Uint32>(std::lround(left * left * 255.0f))
                                            : MaskCache::EdgeAlpha(d, r);
  return (alpha << 24) | kRgb;
}

struct MaskCase {
  const char* name;
  Shape shape;
  int size;  // pixels square, for a radius of `radius`
  int radius;
};

class MaskPixels : public ::testing::TestWithParam<MaskCase> {};

// Each shape's pixels, read back from the atlas page they were stored in. The four corners
// are asked for first, as a rounded rectangle asks for them, and every shape of a radius
// and colour is checked, so that any quarter worked out wrong, or mirrored onto the wrong
// side, shows.
TEST_P(MaskPixels, AreTheShapeWorkedOutPixelByPixel) {
  const MaskCase& c = GetParam();
  Surface target(SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    backends::TextureAtlas atlas(renderer, true);
    MaskCache masks(atlas);
    for (const Shape corner : {Shape::TopRight, Shape::BottomRight, Shape::BottomLeft, Shape::TopLeft}) {
      ASSERT_TRUE(masks.Get(corner, c.radius, kRgb));
    }
    const backends::Piece piece = masks.Get(c.shape, c.radius, kRgb);
    ASSERT_TRUE(piece);
    ASSERT_EQ(piece.rect.w, c.size);
    ASSERT_EQ(piece.rect.h, c.size);
    SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect where{0, 0, c.size, c.size};
    SDL_RenderCopy(renderer, piece.texture, &piece.rect, &where);
    SDL_RenderFlush(renderer);
    for (int y = 0; y < c.size; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) + y * target->pitch);
      for (int x = 0; x < c.size; ++x) {
        ASSERT_EQ(row[x], Expected(c.shape, c.radius, x, y)) << "at (" << x << ", " << y << ")";
      }
    }
  }
  SDL_DestroyRenderer(renderer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskPixels,
    ::testing::Values(MaskCase{"TopRight", Shape::TopRight, 13, 13}, MaskCase{"BottomRight", Shape::BottomRight, 13, 13},
                      MaskCase{"BottomLeft", Shape::BottomLeft, 13, 13}, MaskCase{"TopLeft", Shape::TopLeft, 13, 13},
                      MaskCase{"SmallestCorner", Shape::TopLeft, 1, 1}, MaskCase{"LargeCorner", Shape::BottomRight, 40, 40},
                      MaskCase{"Disc", Shape::Disc, 28, 13}, MaskCase{"SmallestDisc", Shape::Disc, 4, 1},
                      MaskCase{"Halo", Shape::Halo, 26, 13}, MaskCase{"SmallestHalo", Shape::Halo, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

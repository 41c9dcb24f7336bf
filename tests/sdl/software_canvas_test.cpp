#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "backends/sdl/mask_cache.hpp"
#include "backends/sdl/software_canvas.hpp"
#include "backends/sdl/texture_atlas.hpp"

namespace {

using backends::MaskCache;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

constexpr int kSize = 96;

// A striped background, so that blending over it shows in every channel.
Surface Background() {
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kSize; ++x) row[x] = (x / 8 + y / 8) % 2 ? 0xff203050u : 0xffe0c0a0u;
  }
  return surface;
}

// Every pixel of the two pictures alike.
void ExpectSamePixels(const Surface& drawn, const Surface& expected) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const auto at = [&](const Surface& p) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p->pixels) + y * p->pitch)[x];
      };
      ASSERT_EQ(at(drawn), at(expected)) << "at (" << x << ", " << y << ")";
    }
  }
}

struct RoundCase {
  const char* name;
  SDL_Rect shape;
  int radius;
  SDL_Color color;
  SDL_Rect clip;
};

class CanvasRoundedRect : public ::testing::TestWithParam<RoundCase> {};

// The canvas draws a rounded rectangle pixel for pixel as the software renderer draws it
// from three fills and four corner masks: opaque, translucent, clipped, without corners.
TEST_P(CanvasRoundedRect, DrawsWhatTheRenderersFillsAndCornerMasksDraw) {
  const RoundCase& c = GetParam();
  const SDL_Rect& s = c.shape;
  const int r = c.radius;

  Surface expected = Background();
  {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
      backends::TextureAtlas atlas(renderer, false);
      MaskCache masks(atlas);
      SDL_RenderSetClipRect(renderer, &c.clip);
      SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_SetRenderDrawBlendMode(renderer, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      for (const SDL_Rect& band : {SDL_Rect{s.x, s.y + r, s.w, s.h - 2 * r}, SDL_Rect{s.x + r, s.y, s.w - 2 * r, r},
                                   SDL_Rect{s.x + r, s.y + s.h - r, s.w - 2 * r, r}}) {
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer, &band);
      }
      const Uint32 rgb = (Uint32{c.color.r} << 16) | (Uint32{c.color.g} << 8) | c.color.b;
      const std::pair<MaskCache::Shape, SDL_Point> corners[] = {
          {MaskCache::Shape::TopRight, {s.x + s.w - r, s.y}},
          {MaskCache::Shape::BottomRight, {s.x + s.w - r, s.y + s.h - r}},
          {MaskCache::Shape::BottomLeft, {s.x, s.y + s.h - r}},
          {MaskCache::Shape::TopLeft, {s.x, s.y}}};
      for (const auto& [shape, at] : corners) {
        const backends::Piece mask = masks.Get(shape, r, rgb);
        if (!mask) continue;
        SDL_Texture* texture = atlas.TextureOf(mask);
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureAlphaMod(texture, c.color.a);
        const SDL_Rect where{at.x, at.y, r, r};
        SDL_RenderCopy(renderer, texture, nullptr, &where);
      }
      SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
  }

  Surface drawn = Background();
  backends::SoftwareCanvas canvas;
  ASSERT_TRUE(backends::SoftwareCanvas::Supports(drawn.get()));
  canvas.Target(drawn.get(), &c.clip);
  canvas.FillRoundedRect(s.x, s.y, s.x + s.w, s.y + s.h, r, c.color);

  ExpectSamePixels(drawn, expected);
}

constexpr SDL_Rect kWhole{0, 0, kSize, kSize};

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasRoundedRect,
    ::testing::Values(RoundCase{"Opaque", {10, 12, 70, 60}, 14, {240, 90, 170, 255}, kWhole},
                      RoundCase{"Translucent", {10, 12, 70, 60}, 14, {255, 255, 255, 90}, kWhole},
                      RoundCase{"AlmostOpaque", {4, 4, 40, 80}, 20, {30, 200, 60, 254}, kWhole},
                      RoundCase{"Clipped", {-20, 30, 90, 90}, 23, {60, 80, 200, 255}, {8, 40, 50, 40}},
                      RoundCase{"ClippedTranslucent", {20, -10, 60, 70}, 9, {250, 200, 40, 128}, {0, 0, 50, 30}},
                      RoundCase{"Square", {30, 30, 20, 20}, 0, {10, 10, 10, 255}, kWhole},
                      RoundCase{"AllCorners", {40, 40, 30, 30}, 15, {200, 50, 50, 255}, kWhole}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture with clear stretches short and long, soft and opaque pixels, rows of odd widths;
// of one colour (as a label), its clear pixels too, or of many.
Surface Picture(bool oneColour = false) {
  constexpr int kW = 45;
  constexpr int kH = 21;
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kW; ++x) {
      const int band = (x + 3 * y) % 23;
      // Most rows also have a clear stretch too long to join the runs either side of it.
      const bool gap = x >= 17 && x < 17 + 2 * backends::PixelRuns::kGap && y % 4 != 0;
      const Uint32 alpha = band < 5 || gap ? 0u : band < 7 ? 255u : static_cast<Uint32>((x * 37 + y * 11) % 256);
      const Uint32 colour =
          oneColour ? 0x3a80d0u : (static_cast<Uint32>(x * 5) << 16) | (static_cast<Uint32>(200 - y * 3) << 8) | 0x40u;
      row[x] = (alpha << 24) | colour;
    }
  }
  return surface;
}

struct BlendCase {
  const char* name;
  SDL_Point at;
  Uint8 opacity;
  SDL_Rect clip;
  bool reordered = false;  // red and blue the other way round (as SVGs load)
  bool oneColour = false;
};

// The renderer's copy of the picture, from a texture of its own.
void RendererCopy(SDL_Renderer* renderer, SDL_Surface* picture, SDL_Point at, Uint8 opacity) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  ASSERT_NE(texture, nullptr) << SDL_GetError();
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(texture, opacity);
  const SDL_Rect where{at.x, at.y, picture->w, picture->h};
  SDL_RenderCopy(renderer, texture, nullptr, &where);
  SDL_RenderFlush(renderer);
  SDL_DestroyTexture(texture);
}

class CanvasBlend : public ::testing::TestWithParam<BlendCase> {};

// The canvas draws a picture from its runs pixel for pixel as the software renderer copies
// it: at full and modulated opacity, clipped, partly off the target, red and blue either way
// round, of one colour.
TEST_P(CanvasBlend, DrawsWhatTheRenderersCopyDraws) {
  const BlendCase& c = GetParam();
  Surface picture = Picture(c.oneColour);
  if (c.reordered) picture.reset(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ABGR8888, 0));
  Surface expected = Background();
  Surface drawn = Background();
  {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
      backends::TextureAtlas atlas(renderer, false);
      const backends::Piece piece = atlas.Store(picture.get(), true);
      ASSERT_TRUE(piece);
      ASSERT_NE(piece.runs, nullptr);
      EXPECT_EQ(piece.runs->OneColour(), c.oneColour);
      SDL_RenderSetClipRect(renderer, &c.clip);
      RendererCopy(renderer, picture.get(), c.at, c.opacity);

      backends::SoftwareCanvas canvas;
      canvas.Target(drawn.get(), &c.clip);
      canvas.Blend(*piece.runs, c.at.x, c.at.y, c.opacity);
      atlas.Release(piece);
    }
    SDL_DestroyRenderer(renderer);
  }
  ExpectSamePixels(drawn, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasBlend,
                         ::testing::Values(BlendCase{"Opaque", {10, 20}, 255, kWhole},
                                           BlendCase{"Faded", {10, 20}, 140, kWhole},
                                           BlendCase{"Clipped", {7, 3}, 255, {13, 9, 27, 10}},
                                           BlendCase{"ClippedFaded", {7, 3}, 77, {9, 0, 30, 96}},
                                           BlendCase{"OffTheEdges", {-11, 80}, 255, kWhole},
                                           BlendCase{"Reordered", {10, 20}, 255, kWhole, true},
                                           BlendCase{"ReorderedFaded", {10, 20}, 140, kWhole, true},
                                           BlendCase{"ReorderedClipped", {7, 3}, 255, {13, 9, 27, 10}, true},
                                           BlendCase{"OneColour", {10, 20}, 255, kWhole, false, true},
                                           BlendCase{"OneColourFaded", {10, 20}, 140, kWhole, false, true},
                                           BlendCase{"OneColourClipped", {7, 3}, 77, {13, 9, 27, 10}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GroundCase {
  const char* name;
  SDL_Point at;
  Uint8 opacity;
  SDL_Rect clip;
  SDL_Point secondAt;  // x < 0: no second picture
  SDL_Rect translucent;  // empty: none
  SDL_Rect touched;      // drawn past the canvas; empty: none
  bool oneColour = false;
};

class CanvasGround : public ::testing::TestWithParam<GroundCase> {};

// A picture on a tile's face, frame after frame (blended, then kept over the face and
// copied, or of one colour shaded first): every frame as the renderer's copy draws it over the face, also where the face is
// not plain any more (a corner's soft edge, a translucent fill, an earlier picture, pixels
// the renderer drew) or clipped.
TEST_P(CanvasGround, DrawsEveryFrameWhatTheRenderersCopyDraws) {
  const GroundCase& c = GetParam();
  const Surface picture = Picture(c.oneColour);
  constexpr SDL_Rect kFace{4, 8, 88, 70};
  constexpr int kRadius = 14;
  constexpr SDL_Color kColor{70, 140, 220, 255};
  // The face and what is drawn over it before the pictures, on `surface`.
  auto face = [&](backends::SoftwareCanvas& canvas, SDL_Surface* surface) {
    canvas.Target(surface, &c.clip);
    canvas.FillRoundedRect(kFace.x, kFace.y, kFace.x + kFace.w, kFace.y + kFace.h, kRadius, kColor);
    if (c.translucent.w > 0) canvas.Fill(c.translucent, {255, 255, 255, 100});
    if (c.touched.w > 0) {
      SDL_FillRect(surface, &c.touched, 0xff102030u);
      canvas.Touched(c.touched);
    }
  };
  Surface expected = Background();
  Surface drawn = Background();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected.get());
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    backends::TextureAtlas atlas(renderer, false);
    const backends::Piece piece = atlas.Store(picture.get(), true);
    ASSERT_NE(piece.runs, nullptr);
    backends::SoftwareCanvas reference;
    face(reference, expected.get());
    SDL_RenderSetClipRect(renderer, &c.clip);
    for (const SDL_Point at : {c.at, c.secondAt}) {
      if (at.x >= 0) RendererCopy(renderer, picture.get(), at, c.opacity);
    }

    backends::SoftwareCanvas canvas;
    // Past the frame from which a picture of one colour is copied rather than shaded.
    constexpr int kFrames = backends::PixelRuns::kCopiedFrom + 2;
    for (int frame = 0; frame < kFrames; ++frame) {
      drawn = Background();
      face(canvas, drawn.get());
      canvas.Blend(*piece.runs, c.at.x, c.at.y, c.opacity);
      if (c.secondAt.x >= 0) canvas.Blend(*piece.runs, c.secondAt.x, c.secondAt.y, c.opacity);
      if (frame > 2 && frame < kFrames - 3) continue;
      SCOPED_TRACE("frame " + std::to_string(frame));
      ExpectSamePixels(drawn, expected);
    }
    atlas.Release(piece);
  }
  SDL_DestroyRenderer(renderer);
}

constexpr SDL_Point kNone{-1, -1};
constexpr SDL_Rect kEmpty{};

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGround,
    ::testing::Values(GroundCase{"OnThePlainFace", {20, 30}, 255, kWhole, kNone, kEmpty, kEmpty},
                      GroundCase{"Faded", {20, 30}, 140, kWhole, kNone, kEmpty, kEmpty},
                      GroundCase{"OverACornersSoftEdge", {6, 10}, 255, kWhole, kNone, kEmpty, kEmpty},
                      GroundCase{"InACornersPlainPart", {19, 8}, 255, kWhole, kNone, kEmpty, kEmpty},
                      GroundCase{"Clipped", {20, 30}, 255, {30, 0, 66, 96}, kNone, kEmpty, kEmpty},
                      GroundCase{"OverAnotherPicture", {20, 30}, 255, kWhole, {35, 40}, kEmpty, kEmpty},
                      GroundCase{"BesideAnotherPicture", {6, 24}, 255, kWhole, {40, 50}, kEmpty, kEmpty},
                      GroundCase{"OverATranslucentFill", {20, 30}, 255, kWhole, kNone, {30, 35, 10, 10}, kEmpty},
                      GroundCase{"OverWhatTheRendererDrew", {20, 30}, 255, kWhole, kNone, kEmpty, {25, 35, 10, 5}},
                      GroundCase{"OneColour", {20, 30}, 255, kWhole, kNone, kEmpty, kEmpty, true},
                      GroundCase{"OneColourFaded", {20, 30}, 140, {30, 0, 66, 96}, kNone, kEmpty, kEmpty, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

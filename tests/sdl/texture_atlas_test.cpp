#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/font_files.hpp"
#include "backends/sdl/icon_cache.hpp"
#include "backends/sdl/text_cache.hpp"
#include "backends/sdl/texture_atlas.hpp"

namespace {

using backends::Piece;
using backends::TextureAtlas;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture whose every pixel says where it is and which picture it belongs to.
Surface Pattern(int w, int h, Uint32 tag) {
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) row[x] = 0xff000000u | (tag << 16) | static_cast<Uint32>(y << 8) | static_cast<Uint32>(x);
  }
  return surface;
}

Uint32 At(const SDL_Surface* surface, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

// The atlas on a software renderer drawing into a surface, so that what a piece shows can be
// read back.
class AtlasTest : public ::testing::Test {
 protected:
  AtlasTest()
      : target_(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(target_.get())) {}
  ~AtlasTest() override { SDL_DestroyRenderer(renderer_); }

  // The piece copied unblended to the target's corner.
  void Show(const Piece& piece) {
    SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect where{0, 0, piece.rect.w, piece.rect.h};
    SDL_RenderCopy(renderer_, piece.texture, &piece.rect, &where);
    SDL_RenderFlush(renderer_);
    SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
  }

  Surface target_;
  SDL_Renderer* renderer_;
};

TEST_F(AtlasTest, LastingPicturesShareAPageApartFromEachOtherAndFromTheWhiteCorner) {
  TextureAtlas atlas(renderer_, true);
  const std::vector<std::pair<int, int>> sizes{{30, 20}, {60, 20}, {10, 45}, {90, 12}, {20, 20}};
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const Surface picture = Pattern(sizes[i].first, sizes[i].second, static_cast<Uint32>(i + 1));
    pieces.push_back(atlas.Store(picture.get(), true));
    ASSERT_TRUE(pieces.back());
    EXPECT_EQ(pieces.back().page, 0);
    EXPECT_EQ(pieces.back().texture, pieces.front().texture);
  }
  const SDL_Rect white{0, 0, 4, 4};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_FALSE(SDL_HasIntersection(&pieces[i].rect, &white)) << i;
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      EXPECT_FALSE(SDL_HasIntersection(&pieces[i].rect, &pieces[j].rect)) << i << " and " << j;
    }
    Show(pieces[i]);
    const Surface expected = Pattern(sizes[i].first, sizes[i].second, static_cast<Uint32>(i + 1));
    for (int y = 0; y < sizes[i].second; ++y) {
      for (int x = 0; x < sizes[i].first; ++x) ASSERT_EQ(At(target_.get(), x, y), At(expected.get(), x, y)) << i;
    }
  }
  Show({pieces.front().texture, white, pieces.front().size, 0});
  EXPECT_EQ(At(target_.get(), 0, 0), 0xffffffffu);
  EXPECT_EQ(At(target_.get(), 3, 3), 0xffffffffu);
  for (const Piece& piece : pieces) atlas.Release(piece);
}

TEST_F(AtlasTest, APageWhosePicturesAreAllReleasedIsFilledFromItsStartAgain) {
  TextureAtlas atlas(renderer_, true);
  const Surface picture = Pattern(40, 30, 1);
  const Piece first = atlas.Store(picture.get(), true);
  const Piece second = atlas.Store(picture.get(), true);
  atlas.Release(second);
  const Piece third = atlas.Store(picture.get(), true);
  EXPECT_FALSE(SDL_RectEquals(&third.rect, &first.rect)) << "the first still lives there";
  atlas.Release(first);
  atlas.Release(third);
  const Piece again = atlas.Store(picture.get(), true);
  EXPECT_TRUE(SDL_RectEquals(&again.rect, &first.rect));
  atlas.Release(again);
}

// Pictures of heights that go up and down, half a page in all, fill one page: each is put on
// the least high row it fits on, not only on the last row, which a taller one would give up.
TEST_F(AtlasTest, PicturesOfMixedHeightsFillRowsLeftBehind) {
  TextureAtlas atlas(renderer_, true);
  const int heights[] = {4, 10, 22};
  std::vector<Piece> pieces;
  for (int i = 0; i < 48; ++i) {
    const Surface picture = Pattern(200, heights[i % 3], static_cast<Uint32>(i));
    pieces.push_back(atlas.Store(picture.get(), true));
    ASSERT_EQ(pieces.back().page, 0) << i;
  }
  const SDL_Rect page{0, 0, TextureAtlas::kPageSize, TextureAtlas::kPageSize};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SDL_Rect inside{};
    ASSERT_TRUE(SDL_IntersectRect(&pieces[i].rect, &page, &inside) && SDL_RectEquals(&inside, &pieces[i].rect)) << i;
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      EXPECT_FALSE(SDL_HasIntersection(&pieces[i].rect, &pieces[j].rect)) << i << " and " << j;
    }
  }
  for (const Piece& piece : pieces) atlas.Release(piece);
}

// A page opened ahead, while the room left runs short, is the one the next picture that fits
// no other page goes on: pictures over three pages lie where they lie without it, and none
// waits for a page to open.
TEST_F(AtlasTest, PagesOpenedAheadLeaveEveryPictureWhereItWouldGo) {
  TextureAtlas ahead(renderer_, true);
  TextureAtlas plain(renderer_, true);
  EXPECT_FALSE(ahead.OpenAhead()) << "no page before anything is stored";
  int pages = 0;
  std::vector<Piece> kept;
  for (int i = 0; i < 150; ++i) {
    const Surface picture = Pattern(100 + 9 * (i % 7), 20 + 11 * (i % 4), static_cast<Uint32>(i));
    const Piece a = ahead.Store(picture.get(), true);
    const Piece b = plain.Store(picture.get(), true);
    ASSERT_GE(a.page, 0) << i;
    ASSERT_EQ(a.page, b.page) << i;
    ASSERT_TRUE(SDL_RectEquals(&a.rect, &b.rect)) << i;
    if (i > 0) {
      EXPECT_LT(a.page, pages) << "picture " << i << " waited for its page";
    }
    pages = std::max(pages, a.page + 1);
    if (ahead.OpenAhead()) ++pages;
    kept.push_back(a);
  }
  EXPECT_GE(kept.back().page, 2);
  EXPECT_FALSE(ahead.OpenAhead()) << "room enough is left";
  for (const Piece& piece : kept) ahead.Release(piece);
  EXPECT_FALSE(TextureAtlas(renderer_, false).OpenAhead()) << "a software renderer has no pages";
}

struct OwnCase {
  const char* name;
  bool shared;
  bool lasting;
  int width;
  SDL_Rect rect;    // where the picture lies in its texture
  SDL_Point size;   // the texture's size
};

class AtlasOwnTexture : public AtlasTest, public ::testing::WithParamInterface<OwnCase> {};

TEST_P(AtlasOwnTexture, GivesThePictureATextureOfItsOwn) {
  const OwnCase& c = GetParam();
  TextureAtlas atlas(renderer_, c.shared);
  const Surface picture = Pattern(c.width, 8, 3);
  const Piece piece = atlas.Store(picture.get(), c.lasting);
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece.page, -1);
  EXPECT_TRUE(SDL_RectEquals(&piece.rect, &c.rect));
  int w = 0;
  int h = 0;
  ASSERT_EQ(SDL_QueryTexture(piece.texture, nullptr, nullptr, &w, &h), 0);
  EXPECT_EQ(w, c.size.x);
  EXPECT_EQ(h, c.size.y);
  EXPECT_EQ(piece.size.x, c.size.x);
  EXPECT_EQ(piece.size.y, c.size.y);
  Show(piece);
  EXPECT_EQ(At(target_.get(), 0, 0), At(picture.get(), 0, 0));
  const int last = std::min(c.width, target_->w) - 1;  // what the target shows of it
  EXPECT_EQ(At(target_.get(), last, 7), At(picture.get(), last, 7));
  // A shared atlas's picture lies in a clear border, as on a page.
  if (c.shared) {
    SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect outer{c.rect.x - 1, c.rect.y - 1, c.rect.w + 2, c.rect.h + 2};
    SDL_RenderCopy(renderer_, piece.texture, &outer, &outer);
    SDL_RenderFlush(renderer_);
    EXPECT_EQ(At(target_.get(), 0, 0) >> 24, 0u);
    EXPECT_EQ(At(target_.get(), 0, c.rect.y + 8) >> 24, 0u);
    if (c.rect.x + c.width < target_->w) {
      EXPECT_EQ(At(target_.get(), c.rect.x + c.width, c.rect.y + 8) >> 24, 0u);
    }
    EXPECT_EQ(At(target_.get(), c.rect.x, c.rect.y), At(picture.get(), 0, 0));
  }
  atlas.Release(piece);
}

// On a shared atlas the texture's sides are powers of two, the smallest that hold the
// picture and its border.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasOwnTexture,
    ::testing::Values(OwnCase{"SoftwareRenderer", false, true, 16, {0, 0, 16, 8}, {16, 8}},
                      OwnCase{"ShortLived", true, false, 16, {1, 1, 16, 8}, {32, 16}},
                      OwnCase{"ShortLivedJustFitting", true, false, 30, {1, 1, 30, 8}, {32, 16}},
                      OwnCase{"WiderThanAPage", true, true, TextureAtlas::kPageSize,
                              {1, 1, TextureAtlas::kPageSize, 8}, {2 * TextureAtlas::kPageSize, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

// On a software renderer a picture of one colour (a label) is kept as its runs alone; its
// texture, made when the renderer first draws it, holds every pixel of the picture, clear
// ones too. A picture of many colours has its texture from the start.
TEST_F(AtlasTest, OnASoftwareRendererAPictureOfOneColourGetsItsTextureWhenFirstNeeded) {
  TextureAtlas atlas(renderer_, false);
  constexpr int kW = 40;
  constexpr int kH = 9;
  const Surface label(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(label->pixels) + y * label->pitch);
    for (int x = 0; x < kW; ++x) row[x] = (static_cast<Uint32>(x > 12 && x < 27 ? 0 : (x * 29 + y * 7) % 256) << 24) | 0x2a6fb0u;
  }
  const Piece piece = atlas.Store(label.get(), true);
  ASSERT_TRUE(piece);
  ASSERT_NE(piece.runs, nullptr);
  EXPECT_EQ(piece.texture, nullptr);
  SDL_Texture* texture = atlas.TextureOf(piece);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(atlas.TextureOf(piece), texture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Rect where{0, 0, kW, kH};
  SDL_RenderCopy(renderer_, texture, nullptr, &where);
  SDL_RenderFlush(renderer_);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) ASSERT_EQ(At(target_.get(), x, y), At(label.get(), x, y)) << x << ", " << y;
  }
  atlas.Release(piece);

  const Surface coloured = Pattern(kW, kH, 5);
  const Piece other = atlas.Store(coloured.get(), true);
  ASSERT_NE(other.texture, nullptr);
  EXPECT_EQ(atlas.TextureOf(other), other.texture);
  atlas.Release(other);
}

// A label that stays moves into a page at the start of a frame with time for it; one shown
// for a few frames (a count running up) keeps its own texture.
TEST_F(AtlasTest, ALabelMovesIntoAPageOnceItHasStayedOnTheScreen) {
  std::string error;
  const std::optional<backends::FontFiles> fonts = backends::LocateFonts(error);
  ASSERT_TRUE(fonts) << error;
  TextureAtlas atlas(renderer_, true);
  std::unique_ptr<backends::TextCache> text = backends::TextCache::Create(atlas, *fonts, error);
  ASSERT_TRUE(text) << error;
  for (int frame = 1; frame < backends::TextCache::kLastingFrames; ++frame) {
    EXPECT_EQ(text->Get("128", true, 40, 0xffffff).piece.page, -1) << "frame " << frame;
    EXPECT_EQ(text->Get(std::to_string(frame), true, 40, 0xffffff).piece.page, -1) << "frame " << frame;
    text->EndFrame();
  }
  EXPECT_EQ(text->Get("128", true, 40, 0xffffff).piece.page, -1) << "until a frame has time to move it";
  text->EndFrame();
  text->Promote(std::chrono::steady_clock::now());
  const backends::TextCache::Entry own = text->Get("128", true, 40, 0xffffff);
  EXPECT_EQ(own.piece.page, -1) << "a frame without time left moves nothing";
  Show(own.piece);
  std::vector<Uint32> before;
  for (int y = 0; y < own.piece.rect.h; ++y) {
    for (int x = 0; x < own.piece.rect.w; ++x) before.push_back(At(target_.get(), x, y));
  }
  text->EndFrame();
  text->Promote(std::chrono::steady_clock::now() + std::chrono::seconds(10));
  const backends::TextCache::Entry& lasting = text->Get("128", true, 40, 0xffffff);
  EXPECT_EQ(lasting.piece.page, 0);
  EXPECT_EQ(lasting.piece.rect.w, lasting.ink.w);
  EXPECT_LT(lasting.ink.h, lasting.height) << "the line's margins are not kept";
  EXPECT_TRUE(SDL_RectEquals(&lasting.ink, &own.ink));
  Show(lasting.piece);
  std::vector<Uint32> after;
  for (int y = 0; y < lasting.piece.rect.h; ++y) {
    for (int x = 0; x < lasting.piece.rect.w; ++x) after.push_back(At(target_.get(), x, y));
  }
  EXPECT_EQ(after, before) << "the same pixels in the page";
}

// A new icon is drawn from a texture of its own, so that it never waits on a page the frame
// already draws from, and moves into a page, the same pixels, once a frame has time for it.
TEST_F(AtlasTest, AnIconMovesIntoAPageAtTheStartOfALaterFrame) {
  TextureAtlas atlas(renderer_, true);
  backends::IconCache icons(atlas);
  const backends::Piece own = icons.Get("crown", {40.0f, 40.0f}, 0xffcc00).piece;
  ASSERT_TRUE(own);
  EXPECT_EQ(own.page, -1);
  Show(own);
  std::vector<Uint32> before;
  for (int y = 0; y < own.rect.h; ++y) {
    for (int x = 0; x < own.rect.w; ++x) before.push_back(At(target_.get(), x, y));
  }
  icons.EndFrame();
  icons.Promote(std::chrono::steady_clock::now() + std::chrono::seconds(10));
  const backends::Piece paged = icons.Get("crown", {40.0f, 40.0f}, 0xffcc00).piece;
  ASSERT_EQ(paged.page, 0);
  ASSERT_EQ(paged.rect.w, own.rect.w);
  ASSERT_EQ(paged.rect.h, own.rect.h);
  Show(paged);
  std::vector<Uint32> after;
  for (int y = 0; y < paged.rect.h; ++y) {
    for (int x = 0; x < paged.rect.w; ++x) after.push_back(At(target_.get(), x, y));
  }
  EXPECT_EQ(after, before);
}

}  // namespace

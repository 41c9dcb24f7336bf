#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "backends/render/letterbox.hpp"
#include "engine/big_integer.hpp"
#include "backends/sdl/screenshot.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "scene/block_colors.hpp"
#include "progression/highest_block_panel.hpp"
#include "feedback/readable_label.hpp"
#include "scene/scene_kit.hpp"
#include "support/boards.hpp"
#include "screens/ui_manager.hpp"
#include "support/game_harness.hpp"

namespace {

namespace fs = std::filesystem;
using tarnvelt::GridHolder;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The PNG as 32-bit ARGB pixels.
Picture Load(const fs::path& path) {
  Picture loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

SDL_Color PixelAt(SDL_Surface* picture, engine::Vec2 at) {
  const int x = static_cast<int>(at.x);
  const int y = static_cast<int>(at.y);
  const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
  const Uint32 argb = reinterpret_cast<const Uint32*>(row)[x];
  return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
          static_cast<Uint8>(argb >> 24)};
}

// Within one step of 8-bit rounding per channel.
bool Matches(SDL_Color pixel, engine::Color expected) {
  auto near = [](Uint8 got, float want) { return std::abs(static_cast<int>(got) - static_cast<int>(want * 255.0f + 0.5f)) <= 1; };
  return near(pixel.r, expected.r) && near(pixel.g, expected.g) && near(pixel.b, expected.b);
}

std::string Describe(SDL_Color c) {
  return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace

namespace engine {
// The output sizes of the screenshot table, as sizes.
void PrintTo(const Vec2& size, std::ostream* out) { *out << size.x << " x " << size.y; }
}  // namespace engine

namespace {

class Screenshot : public ::testing::TestWithParam<engine::Vec2> {
 protected:
  Screenshot() : path_(fs::temp_directory_path() / ("tarnvelt-shot-" + std::to_string(getpid()) + ".png")) {
    game_.SetNormalPlay();
    game_.Start();
    game_.EnterGame();
    game_.Step(60);  // the board has dropped in and settled
  }
  ~Screenshot() override { fs::remove(path_); }

  // A point in logical pixels on the picture.
  engine::Vec2 OnPicture(engine::Vec2 logical) const { return box_.ToOutput(logical); }

  tarnvelt::test::GameHarness game_;
  fs::path path_;
  backends::Letterbox box_;
};

TEST_P(Screenshot, ShowsEveryTileInItsValuesColourAndTheScore) {
  const engine::Vec2 logical = game_.World().ScreenSize();
  const engine::Vec2 size = GetParam().x > 0.0f ? GetParam() : logical;
  box_ = backends::Letterbox(logical, size, size);
  std::string error;
  ASSERT_TRUE(backends::RenderScreenshot(game_.World(), path_.string(), error, GetParam())) << error;
  Picture picture = Load(path_);
  ASSERT_TRUE(picture) << IMG_GetError();
  ASSERT_EQ(picture->w, static_cast<int>(size.x));
  ASSERT_EQ(picture->h, static_cast<int>(size.y));

  const std::vector<engine::Color>& colors = tarnvelt::BlockColors();
  for (int slot = 0; slot < GridHolder::kTileCount; ++slot) {
    const std::optional<long> exponent = engine::PowerOfTwoExponent(game_.TileValue(slot));
    ASSERT_TRUE(exponent) << slot;
    // Low and left of the centre: inside the rounded face, below the number.
    const engine::Vec2 centre = game_.TilePosition(slot);
    const SDL_Color pixel = PixelAt(picture.get(), OnPicture({centre.x - 50.0f, centre.y + 50.0f}));
    EXPECT_TRUE(Matches(pixel, colors.at(static_cast<std::size_t>(*exponent))))
        << "slot " << slot << " (" << game_.TileLabel(slot) << ") shows " << Describe(pixel);
  }

  // The bars, if any, and the screen's corner show the background.
  EXPECT_TRUE(Matches(PixelAt(picture.get(), {0.0f, 0.0f}), tarnvelt::scene::kBackground));
  EXPECT_TRUE(Matches(PixelAt(picture.get(), OnPicture({2.0f, 2.0f})), tarnvelt::scene::kBackground));

  // The score label draws its text in its colour somewhere in its box.
  const engine::GameObject* score = game_.World().Find("Canvas/GamePlayPanel/ScoreText");
  ASSERT_NE(score, nullptr);
  const engine::Color ink = score->GetComponent<engine::Text>()->color;
  const engine::Vec2 at = score->ScreenPosition();
  int inked = 0;
  for (float y = at.y - score->size.y / 2.0f; y < at.y + score->size.y / 2.0f; y += 1.0f) {
    for (float x = at.x - score->size.x / 2.0f; x < at.x + score->size.x / 2.0f; x += 1.0f) {
      inked += Matches(PixelAt(picture.get(), OnPicture({x, y})), ink);
    }
  }
  EXPECT_GT(inked, 100 * box_.Scale() * box_.Scale()) << "the score '" << game_.Grid().scoreText->GetText() << "'";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screenshot,
                         ::testing::Values(engine::Vec2{},                 // the logical screen
                                           engine::Vec2{720.0f, 1500.0f}),  // bars above and below
                         [](const auto& info) { return info.index == 0 ? "Logical" : "Letterboxed"; });

TEST(ScreenshotFailure, SaysWhyWhenTheFileCannotBeWritten) {
  tarnvelt::test::GameHarness game;
  game.Start();
  game.Step();
  std::string error;
  EXPECT_FALSE(backends::RenderScreenshot(game.World(), "/nonexistent-folder/shot.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

// Tiles dropping in come from above the tray: they show only once they are inside it, so the
// header over the tray stays background while the board fills, at the start and after a merge.
class ScreenshotClip : public ::testing::TestWithParam<bool> {};

TEST_P(ScreenshotClip, ShowsNothingOfTheFallingTilesAboveTheTray) {
  const bool afterMerge = GetParam();
  tarnvelt::test::GameHarness game;
  game.SaveGame(tarnvelt::test::ColumnsBoard({{8, 4, 8, 4, 8, 4, 16, 16}, {4, 8, 4, 8, 4, 8, 4, 8}}), "0");
  game.Start();
  if (afterMerge) {
    game.EnterGame();
    game.Step(60);
    game.Drag({7, 6});  // the two 16s at the top of the first column
  }
  const engine::GameObject* tray = game.World().Find("Canvas/GridHolder/Tray");
  ASSERT_NE(tray, nullptr);
  const float trayTop = tray->ScreenPosition().y - tray->size.y / 2.0f;
  const fs::path path = fs::temp_directory_path() / ("tarnvelt-refill-" + std::to_string(getpid()) + ".png");
  bool aTileAbove = false;
  for (int frame = 0; frame < 30; frame += 3) {
    game.Step(3);
    for (const tarnvelt::Tile* tile : game.Grid().tiles) {
      aTileAbove = aTileAbove || tile->Object().ScreenPosition().y - tarnvelt::scene::kTileSize / 2.0f < trayTop - 40.0f;
    }
    std::string error;
    ASSERT_TRUE(backends::RenderScreenshot(game.World(), path.string(), error)) << error;
    Picture picture = Load(path);
    ASSERT_TRUE(picture) << IMG_GetError();
    int painted = 0;
    for (int column : {0, 1, 3, 4}) {  // the score sits above the middle column
      const float x = game.TilePosition(column * 8 + 7).x;
      for (float y = trayTop - 40.0f; y < trayTop - 1.0f; y += 1.0f) {
        for (float dx = -60.0f; dx <= 60.0f; dx += 4.0f) {
          painted += !Matches(PixelAt(picture.get(), {x + dx, y}), tarnvelt::scene::kBackground);
        }
      }
    }
    EXPECT_EQ(painted, 0) << "frame " << frame;
  }
  fs::remove(path);
  EXPECT_TRUE(aTileAbove) << "no tile fell from above the tray";
}

INSTANTIATE_TEST_SUITE_P(Refills, ScreenshotClip, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterAMerge" : "AtTheStart"; });

// A panel's shade fades in over the whole window from its first frame: over the bars of a
// landscape window and over the tiles at the board's corner alike, not as a rectangle growing
// from the centre.
TEST(ScreenshotShade, CoversTheWholeWindowInTheFirstFrameOfItsFade) {
  tarnvelt::test::GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step(60);
  const engine::Vec2 window{1920.0f, 1080.0f};
  const backends::Letterbox box(game.World().ScreenSize(), window, window);
  const fs::path path = fs::temp_directory_path() / ("tarnvelt-shade-" + std::to_string(getpid()) + ".png");
  auto shoot = [&] {
    std::string error;
    EXPECT_TRUE(backends::RenderScreenshot(game.World(), path.string(), error, window)) << error;
    Picture picture = Load(path);
    fs::remove(path);
    return picture;
  };
  Picture before = shoot();
  ASSERT_TRUE(before) << IMG_GetError();
  tarnvelt::UiManager::uiManager->highestBlockPanel->Object().SetActive(true);
  game.Step();
  Picture after = shoot();
  ASSERT_TRUE(after) << IMG_GetError();

  auto darker = [](SDL_Color was, SDL_Color is) { return is.r + is.g + is.b < was.r + was.g + was.b; };
  const engine::Vec2 bar{40.0f, 40.0f};
  // The bottom-left tile, low and left of its number.
  const engine::Vec2 tile = game.TilePosition(0);
  const engine::Vec2 corner = box.ToOutput({tile.x - 50.0f, tile.y + 50.0f});
  for (engine::Vec2 at : {bar, corner, engine::Vec2{window.x - 40.0f, window.y - 40.0f}}) {
    EXPECT_TRUE(darker(PixelAt(before.get(), at), PixelAt(after.get(), at)))
        << "at (" << at.x << ", " << at.y << "): " << Describe(PixelAt(before.get(), at)) << " then "
        << Describe(PixelAt(after.get(), at));
  }
}

struct HugeCase {
  const char* name;
  int min, max;  // the spawn range stored with the game
};

class ScreenshotHuge : public ::testing::TestWithParam<HugeCase> {};

// Tiles far beyond the first colours: each has a face of its own, never white, and its number
// shows on it in the label colour. Inside the colouring window the face is its value's colour;
// outside it keeps the neutral face it was built with.
TEST_P(ScreenshotHuge, DrawsHugeValuesOnFacesOfTheirOwnWithTheirNumbersOnThem) {
  const HugeCase& c = GetParam();
  tarnvelt::test::GameHarness game;
  std::vector<engine::BigInteger> values = tarnvelt::test::ColumnsBoard({{8, 4, 8, 4, 8, 4, 8, 4}});
  values[9] = tarnvelt::test::Pow2(300);
  values[10] = tarnvelt::test::Pow2(818);
  game.SaveGame(values, "0");
  game.Prefs().SetInt(tarnvelt::AppConstant::minValuePowCnt, c.min);
  game.Prefs().SetInt(tarnvelt::AppConstant::maxValePowCount, c.max);
  game.Start();
  game.EnterGame();
  game.Step(60);
  const fs::path path = fs::temp_directory_path() / ("tarnvelt-huge-" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(backends::RenderScreenshot(game.World(), path.string(), error)) << error;
  Picture picture = Load(path);
  fs::remove(path);
  ASSERT_TRUE(picture) << IMG_GetError();

  for (const auto& [slot, exponent] : {std::pair{9, 300}, std::pair{10, 818}}) {
    const bool inWindow = exponent >= c.min && exponent <= c.max + 15;
    const engine::Color face = inWindow ? tarnvelt::BlockColors()[static_cast<std::size_t>(exponent)]
                                        : tarnvelt::BlockColors()[0];
    const engine::Vec2 centre = game.TilePosition(slot);
    const SDL_Color pixel = PixelAt(picture.get(), {centre.x - 50.0f, centre.y + 50.0f});
    EXPECT_TRUE(Matches(pixel, face)) << "2^" << exponent << " shows " << Describe(pixel);
    EXPECT_FALSE(Matches(pixel, engine::Color{})) << "2^" << exponent << " is white";
    // The number: label-coloured pixels in the middle band of the tile.
    const engine::Color ink = tarnvelt::LabelColorOn(face);
    int inked = 0;
    for (float y = centre.y - 30.0f; y <= centre.y + 30.0f; y += 1.0f) {
      for (float x = centre.x - 60.0f; x <= centre.x + 60.0f; x += 1.0f) inked += Matches(PixelAt(picture.get(), {x, y}), ink);
    }
    EXPECT_GT(inked, 300) << "2^" << exponent << " (" << game.TileLabel(slot) << ") has no readable number";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenshotHuge,
                         ::testing::Values(HugeCase{"OutsideTheColouringWindow", 1, 7},
                                           HugeCase{"RangeFrom2To299", 299, 305},
                                           HugeCase{"RangeFrom2To810", 810, 816}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

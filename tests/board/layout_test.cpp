#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/color_contrast.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "scene/block_colors.hpp"
#include "screens/block_palette_setting.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace {

struct Box {
  float left, top, right, bottom;
};

Box ScreenBox(const engine::GameObject& object) {
  const engine::Vec2 c = object.ScreenPosition();
  return {c.x - object.size.x / 2.0f, c.y - object.size.y / 2.0f, c.x + object.size.x / 2.0f,
          c.y + object.size.y / 2.0f};
}

bool Overlap(Box a, Box b) { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; }

// The praise after a long chain must not hide tiles that are still falling into place, nor
// the score counting up, nor the coins.
TEST(Layout, ThePraiseBadgeKeepsClearOfTheBoardTheScoreAndTheCoins) {
  tarnvelt::test::GameHarness game;
  game.Start();
  game.Step();
  const engine::GameObject* praise = game.World().Find("Canvas/GamePlayPanel/Praise");
  const engine::GameObject* tray = game.World().Find("Canvas/GridHolder/Tray");
  const engine::GameObject* coins = game.World().Find("Canvas/GamePlayPanel/CoinBar");
  ASSERT_TRUE(praise && tray && coins);
  const Box badge = ScreenBox(*praise);
  EXPECT_FALSE(Overlap(badge, ScreenBox(*tray)));
  EXPECT_FALSE(Overlap(badge, ScreenBox(*coins)));
  // The widest score the header shows: five digits and a suffix, about 0.6 em a character.
  const engine::Vec2 score = game.World().Find("Canvas/GamePlayPanel/ScoreText")->ScreenPosition();
  const Box widest{score.x - 6 * 0.6f * 104.0f / 2.0f, score.y - 70.0f, score.x + 6 * 0.6f * 104.0f / 2.0f,
                   score.y + 70.0f};
  EXPECT_FALSE(Overlap(badge, widest));
  EXPECT_GE(badge.left, 0.0f);
  EXPECT_GE(badge.top, 0.0f);
}

// Every number on the board and on the chain's preview is written at a contrast of at least
// 4.5:1 to its face, in either palette.
TEST(Readability, EveryTileAndThePreviewWriteTheirNumbersAtFourAndAHalfToOne) {
  for (bool colorBlind : {false, true}) {
    tarnvelt::test::GameHarness game;
    game.SaveGame(tarnvelt::test::ColumnsBoard({{2, 2, 4, 8, 16, 32, 64, 128}, {256, 512, 1024, 2048, 4096, 8192, 16384, 32768}}), "0");
    game.Prefs().SetInt(tarnvelt::BlockPaletteSetting::colorBlindPaletteKey, colorBlind ? 1 : 0);
    game.Start();
    game.EnterGame();
    game.Step(30);
    game.PressTile(0);
    game.Step(2);
    game.MoveToTile(1);
    game.Step(2);  // 2, 2 held: the preview shows 4
    const std::vector<engine::Color>& palette = colorBlind ? tarnvelt::ColorBlindBlockColors() : tarnvelt::BlockColors();
    for (const tarnvelt::Tile* tile : game.Grid().tiles) {
      const std::optional<long> exponent = engine::PowerOfTwoExponent(tile->num);
      ASSERT_TRUE(exponent);
      EXPECT_EQ(tile->image->color, palette[static_cast<std::size_t>(*exponent)]) << "the stored palette from the start";
      EXPECT_GE(engine::ContrastRatio(tile->text->color, tile->image->color), 4.5f)
          << tile->text->GetText() << (colorBlind ? " (colour-blind palette)" : "");
    }
    const engine::GameObject* preview = game.World().Find("Canvas/GamePlayPanel/DemoTile");
    ASSERT_TRUE(preview && preview->ActiveInHierarchy());
    const auto* face = preview->GetComponent<engine::Image>();
    const auto* label = preview->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(label->GetText(), "4");
    EXPECT_GE(engine::ContrastRatio(label->color, face->color), 4.5f);
  }
}

// The switch stores the choice and recolours every tile at once, a tile above the colouring
// window included.
TEST(ColorBlindSwitch, StoresTheChoiceAndRecoloursEveryTile) {
  tarnvelt::test::GameHarness game;
  std::vector<engine::BigInteger> values = tarnvelt::test::ColumnsBoard({{8, 4, 8, 4, 8, 4, 8, 4}});
  values[0] = tarnvelt::test::Pow2(300);  // far above the spawn window of a new range
  game.SaveGame(values, "0");
  game.Start();
  game.Step();
  auto& setting = *game.World().Find("Canvas/Controllers")->GetComponent<tarnvelt::BlockPaletteSetting>();
  for (int stored : {1, 0}) {
    setting.ColorBlindBtn();
    EXPECT_EQ(game.Prefs().GetInt(tarnvelt::BlockPaletteSetting::colorBlindPaletteKey), stored);
    const std::vector<engine::Color>& palette = stored ? tarnvelt::ColorBlindBlockColors() : tarnvelt::BlockColors();
    for (const tarnvelt::Tile* tile : game.Grid().tiles) {
      const std::size_t e = static_cast<std::size_t>(*engine::PowerOfTwoExponent(tile->num));
      EXPECT_EQ(tile->image->color, palette[e]) << "2^" << e << (stored ? " colour-blind" : " standard");
    }
  }
}

}  // namespace

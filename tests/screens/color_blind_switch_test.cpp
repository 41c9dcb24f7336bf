/*
 * Plays a whole game through the test harness to check that two panels share one colour-blind
 * preference and that pressing it repaints the tiles. The test saves a board, switches the choice
 * on from the settings over the menu, then enters the game and switches it off from the pause
 * panel. After both presses it compares the stored number, the icon and the tile colours.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/world.hpp"
#include "scene/block_colors.hpp"
#include "screens/block_palette_setting.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

bool Visible(test::GameHarness& game, const std::string& path) {
  engine::GameObject* object = game.World().Find("Canvas/" + path);
  return object && object->ActiveInHierarchy();
}

bool TilesIn(test::GameHarness& game, const std::vector<engine::Color>& palette) {
  for (const Tile* tile : game.Grid().tiles) {
    // The palette is indexed by the power of two: a 2 takes entry 1, a 128 entry 7. A number that
    // is no power of two fails the check.
    const std::optional<long> e = engine::PowerOfTwoExponent(tile->num);
    if (!e || tile->image->color != palette[static_cast<std::size_t>(*e)]) return false;
  }
  return true;
}

// The colour-blind switch sits with the sound switches in the settings panel and the pause
// panel: one stored choice, shown alike in both, turning the board's colours at once.
TEST(ColorBlindSwitch, TurnsTheBoardsColoursFromTheSettingsAndThePausePanel) {
  test::GameHarness game;
  game.SaveGame(test::ColumnsBoard({{2, 2, 4, 8, 16, 32, 64, 128}}), "0");
  game.Start();
  game.WaitForMenu();
  game.Step();
  game.Click("MainMenuPanel/SettingBtnOn");
  game.Step();
  EXPECT_TRUE(Visible(game, "SettingPanel/ColorBlindBtn/Off"));
  EXPECT_FALSE(Visible(game, "SettingPanel/ColorBlindBtn/On"));
  game.Click("SettingPanel/ColorBlindBtn");
  // No Step comes between the click and these checks, so the change must be finished when Click
  // returns.
  EXPECT_EQ(game.Prefs().GetInt(BlockPaletteSetting::colorBlindPaletteKey), 1);
  EXPECT_TRUE(Visible(game, "SettingPanel/ColorBlindBtn/On"));
  EXPECT_TRUE(TilesIn(game, ColorBlindBlockColors()));
  game.Click("SettingPanel/CloseBtn");
  game.StepSeconds(1.0);

  game.EnterGame();
  game.Step(30);
  game.Click("GamePlayPanel/PauseBtn");
  game.Step();
  ASSERT_TRUE(Visible(game, "PausePanel"));
  EXPECT_TRUE(Visible(game, "PausePanel/ColorBlindBtn/On")) << "the pause panel shows the stored choice";
  game.Click("PausePanel/ColorBlindBtn");
  EXPECT_EQ(game.Prefs().GetInt(BlockPaletteSetting::colorBlindPaletteKey), 0);
  EXPECT_TRUE(Visible(game, "PausePanel/ColorBlindBtn/Off"));
  EXPECT_TRUE(TilesIn(game, BlockColors()));
}

}  // namespace
}  // namespace tarnvelt

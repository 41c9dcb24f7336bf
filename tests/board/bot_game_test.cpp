/*
 * Plays up to 60 bot moves through the game harness and checks the whole board after each one. The
 * chain found before a move predicts the score gain; afterwards every tile is compared with its
 * label, its cell and the saved text. The loop ends early when the bot finds no chain.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/preference_store.hpp"
#include "engine/text.hpp"
#include "support/bot.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

// A long game played by a bot, milestones included, keeps every invariant a player relies
// on after every move.
TEST(BotGame, EveryMoveLeavesASoundSavedBoard) {
  test::GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.EnterGame();
  game.Step(20);
  engine::BigInteger lastScore = 0;
  int moves = 0;
  for (; moves < 60; ++moves) {
    test::DismissPanels(game);
    std::vector<int> chain = test::FindChain(game.Grid());
    if (chain.empty()) break;
    engine::BigInteger sum = 0;
    for (int slot : chain) sum += game.TileValue(slot);
    // The sum has to be taken before this call, because the move changes the tiles that the
    // chain's slots refer to.
    ASSERT_TRUE(test::PlayMove(game));

    GridHolder& grid = game.Grid();
    EXPECT_EQ(grid.totalSumCount, lastScore + sum) << "move " << moves;
    lastScore = grid.totalSumCount;
    std::string saved;
    for (int x = 0; x < GridHolder::kTileCount; ++x) {
      const engine::BigInteger& value = grid.tiles[x]->num;
      std::optional<long> exponent = engine::PowerOfTwoExponent(value);
      // Requiring at least 1 rules out a tile of value 1, which is 2^0 and would pass as a power
      // of two.
      ASSERT_TRUE(exponent && *exponent >= 1) << "slot " << x << " after move " << moves;
      EXPECT_EQ(game.TileLabel(x), grid.ConvertLargeNumber(engine::ToDecimal(value)));
      EXPECT_EQ(grid.tiles[x]->Object().position, GridHolder::CellPosition(x / 8, x % 8));
      saved += (saved.empty() ? "" : ",") + engine::ToDecimal(value);
    }
    EXPECT_EQ(game.Prefs().GetString(AppConstant::saveTilesNum), saved) << "move " << moves;
    EXPECT_EQ(game.Prefs().GetString(AppConstant::currentGameScore), engine::ToDecimal(lastScore));
    EXPECT_EQ(grid.selectedTiles, 0);
  }
  EXPECT_GE(moves, 10) << "the bot found moves to play";
}

}  // namespace
}  // namespace tarnvelt

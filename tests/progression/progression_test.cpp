/*
 * Plays merges on prepared boards and checks the rewards that follow: the three-page removal of
 * the lowest tile, the panel for a new highest block, and the coin bars. StartWith stores the
 * board and the progression numbers before the game starts; a drag then makes the merge, and timed
 * waits let panels open and close. Stored preferences, labels on the screen and the tiles
 * themselves are compared, as they change at different stages. Tile values are powers of two, so
 * ranges and counters are kept as exponents.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "progression/highest_block_panel.hpp"
#include "progression/remove_tile_panel.hpp"
#include "screens/ui_manager.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;
using test::ColumnsBoard;
using test::GameHarness;
using test::Pow2;

// Stored progression state at the start of a test. min and max are exponents, with max exclusive
// for new tiles: 1..7 gives tiles from 2 to 64. The one price is used for both power-ups.
struct Range {
  int min, max, sum, price;
};

// Everything is stored after SaveGame and before Start, so the game starts from these numbers. The
// default range is that of the first removal case. The balance is set to 300 here, so a test that
// needs another one must set it after this call.
void StartWith(GameHarness& game, const std::vector<BigInteger>& values, Range range = {1, 7, 2, 100}) {
  game.SaveGame(values, "0");
  engine::PreferenceStore& prefs = game.Prefs();
  prefs.SetInt(AppConstant::minValuePowCnt, range.min);
  prefs.SetInt(AppConstant::maxValePowCount, range.max);
  prefs.SetInt(AppConstant::tempSumValue, range.sum);
  prefs.SetInt(AppConstant::swipeValue, range.price);
  prefs.SetInt(AppConstant::smashValue, range.price);
  prefs.SetInt(AppConstant::gameCoinsCount, 300);
  game.Start();
  game.EnterGame();
  game.Step(20);
}

// An object counts as visible when it and its parents are active. A path that finds nothing gives
// false, so a check that something is hidden depends on the path being spelled exactly.
bool Visible(const char* path, GameHarness& game) {
  engine::GameObject* object = game.World().Find(std::string("Canvas/") + path);
  return object && object->ActiveInHierarchy();
}

std::string TextAt(GameHarness& game, const char* path) {
  engine::GameObject* object = game.World().Find(std::string("Canvas/") + path);
  auto* text = object ? object->GetComponentInChildren<engine::Text>() : nullptr;
  return text ? text->GetText() : "<none>";
}

// One removal: the state before it, the exponent of the merged tile that triggers it, the labels
// of the three pages in order, and the stored numbers expected after it.
struct Removal {
  const char* name;
  Range before;
  unsigned mergedExponent;
  std::string unlocked, added, eliminated;
  int minAfter, maxAfter, priceAfter;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// has to stay in the namespace of Removal.
void PrintTo(const Removal& c, std::ostream* out) {
  *out << c.name << ": spawn " << c.before.min << ".." << c.before.max << ", merged 2^" << c.mergedExponent << " -> spawn "
       << c.minAfter << ".." << c.maxAfter << ", price " << c.priceAfter;
}

class LowestTileRemoval : public ::testing::TestWithParam<Removal> {};

TEST_P(LowestTileRemoval, RaisesTheRangeAndReplacesTheOldLowestValue) {
  const Removal& r = GetParam();
  GameHarness game;
  // Two halves merge into the trigger. For the first case 1024 + 1024 = 2048, which is exponent
  // 11, and lowest is 1 << 1 = 2.
  int half = 1 << (r.mergedExponent - 1);
  int lowest = 1 << r.before.min;
  // The column becomes 1024, 1024, 2, 4, 2, 8, 2, 16 in the first case. The lowest value sits
  // between different ones, so there are several tiles to replace and no equal neighbours besides
  // the pair to drag.
  StartWith(game, ColumnsBoard({{half, half, lowest, 1 << (r.before.min + 1), lowest, 1 << (r.before.min + 2), lowest, 1 << (r.before.min + 3)}}),
            r.before);
  game.Drag({0, 1});
  game.StepSeconds(1.0);

  // Stage 1: shown, and the range, coins and prices have already moved.
  ASSERT_TRUE(Visible("RemoveTilePanel", game));
  EXPECT_TRUE(AppConstant::isUiActive);
  EXPECT_FALSE(Visible("HighestBlockPanel", game)) << "the removal takes precedence";
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Block"), r.unlocked);
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Title"), "Great Job");
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Description"), "New Block Unlocked");
  engine::PreferenceStore& prefs = game.Prefs();
  // The stored numbers change when the panel opens, not when it closes, so they are checked before
  // the first press of CloseBtn.
  EXPECT_EQ(prefs.GetInt(AppConstant::minValuePowCnt), r.minAfter);
  EXPECT_EQ(prefs.GetInt(AppConstant::maxValePowCount), r.maxAfter);
  EXPECT_EQ(prefs.GetInt(AppConstant::tempSumValue), r.before.sum + 2);
  EXPECT_EQ(prefs.GetInt(AppConstant::tempKingValue), 0);
  EXPECT_EQ(prefs.GetInt(AppConstant::swipeValue), r.priceAfter);
  EXPECT_EQ(prefs.GetInt(AppConstant::smashValue), r.priceAfter);
  // The reward varies between 50 and 54 coins on top of the starting 300, so a range is checked
  // and the coin bar is compared with the stored result.
  EXPECT_GE(prefs.GetInt(AppConstant::gameCoinsCount), 350);
  EXPECT_LE(prefs.GetInt(AppConstant::gameCoinsCount), 354);
  EXPECT_EQ(TextAt(game, "GamePlayPanel/CoinBar/CoinText"), std::to_string(prefs.GetInt(AppConstant::gameCoinsCount)));
  // Each page says what it changes; the buttons already show the new prices.
  const std::string price = std::to_string(r.priceAfter);
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Detail"), "Power-ups now cost " + price);
  // The price labels on the game screen are read one step later, which gives them a frame to
  // refresh.
  game.Step();
  EXPECT_EQ(TextAt(game, "GamePlayPanel/UseSmashPow/Price"), price);
  EXPECT_EQ(TextAt(game, "GamePlayPanel/UseSwapPow/Price"), price);

  game.Click("RemoveTilePanel/CloseBtn");
  game.StepSeconds(1.0);
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Block"), r.added);
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Description"), "New Block Added");
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Detail"), "New tiles can now be " + r.added);
  EXPECT_FALSE(Visible("RemoveTilePanel/Star", game));

  game.Click("RemoveTilePanel/CloseBtn");
  game.StepSeconds(1.0);
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Block"), r.eliminated);
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Description"), "Block Eliminated");
  EXPECT_EQ(TextAt(game, "RemoveTilePanel/Detail"), r.eliminated + "s no longer appear");
  // The old lowest tiles are still on the board while the third page shows. Their slots are noted
  // now, because the last close replaces them and they could not be found by value afterwards.
  std::vector<int> lowestSlots;
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    if (game.TileValue(x) == lowest) lowestSlots.push_back(x);
  }
  // With no slots noted, the loop over them further down would check nothing and pass.
  ASSERT_FALSE(lowestSlots.empty());

  game.Click("RemoveTilePanel/CloseBtn");
  game.StepSeconds(2.0);
  EXPECT_FALSE(Visible("RemoveTilePanel", game));
  EXPECT_FALSE(AppConstant::isUiActive);
  EXPECT_FALSE(AppConstant::isBlockValPanelActive);
  EXPECT_FALSE(AppConstant::isAdRemoveBlockPanel);
  std::string saved;
  // One pass checks that the old lowest value is gone from the whole board and builds the string
  // the save must match.
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    BigInteger value = game.TileValue(x);
    EXPECT_NE(value, lowest) << "slot " << x;
    saved += (saved.empty() ? "" : ",") + engine::ToDecimal(value);
  }
  for (int x : lowestSlots) {
    // Replacements are drawn from the new range with its upper end excluded. In the first case the
    // range is 2..8, so they lie between 4 and 128.
    EXPECT_GE(game.TileValue(x), Pow2(static_cast<unsigned>(r.minAfter))) << x;
    EXPECT_LE(game.TileValue(x), Pow2(static_cast<unsigned>(r.maxAfter - 1))) << x;
    EXPECT_EQ(game.Grid().tiles[x]->Object().position, GridHolder::CellPosition(x / 8, x % 8)) << x;
  }
  EXPECT_EQ(prefs.GetString(AppConstant::saveTilesNum), saved);
}

// The cases follow on from each other, each starting from the range, sum and price the previous
// one ends with. A removal raises both exponents by 1 and the price by 30. The added block is
// 2^(maxAfter - 1), so 128 for 8, and the eliminated one is 2^min from before, so 2 for 1.
INSTANTIATE_TEST_SUITE_P(
    NewGame, LowestTileRemoval,
    ::testing::Values(Removal{"First", {1, 7, 2, 100}, 11, "2K", "128", "2", 2, 8, 130},
                      Removal{"Second", {2, 8, 4, 130}, 14, "16K", "256", "4", 3, 9, 160},
                      Removal{"Third", {3, 9, 6, 160}, 17, "131K", "512", "8", 4, 10, 190}),
    [](const auto& info) { return std::string(info.param.name); });

// A board, the merges to play on it, and the expected result. counterKey ends in the exponent of
// the merged value: tempUiPanelCount9 belongs to 512.
struct HighestBlockCase {
  const char* name;
  std::vector<std::vector<int>> columns;
  std::vector<std::vector<int>> drags;  // merges in order; the panel is checked after the last
  bool panel;
  const char* counterKey;
  int counter;
};

void PrintTo(const HighestBlockCase& c, std::ostream* out) {
  *out << c.name << ": " << c.drags.size() << " merge(s), panel " << (c.panel ? "shown" : "not shown");
}

class HighestBlock : public ::testing::TestWithParam<HighestBlockCase> {};

TEST_P(HighestBlock, IsRaisedOncePerNewHighestExponent) {
  const HighestBlockCase& c = GetParam();
  GameHarness game;
  StartWith(game, ColumnsBoard(c.columns));
  for (std::size_t i = 0; i < c.drags.size(); ++i) {
    game.Drag(c.drags[i]);
    game.StepSeconds(1.0);
    // A panel raised by an earlier merge has to be closed, or the next drag would not reach the
    // board. After the last merge it is left alone for the check below.
    if (i + 1 < c.drags.size() && Visible("HighestBlockPanel", game)) {
      game.Click("HighestBlockPanel/CloseBtn");
      game.StepSeconds(1.0);
    }
  }
  EXPECT_EQ(Visible("HighestBlockPanel", game), c.panel);
  EXPECT_EQ(game.Prefs().GetInt(c.counterKey), c.counter);
  EXPECT_FALSE(AppConstant::isBlockValPanelActive) << "cleared once the panel is filled";
}

// The counter and the panel are separate. A second 512, or one made beside an existing 512, still
// counts but shows nothing; 1024 made under a 4096 counts too. A merged 256 is not counted at all,
// so its key stays 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, HighestBlock,
    ::testing::Values(
        HighestBlockCase{"FirstFiveTwelve", {{256, 256, 8, 4, 8, 4, 8, 4}}, {{0, 1}}, true, "tempUiPanelCount9", 1},
        HighestBlockCase{"TwoFiftySixNever", {{128, 128, 8, 4, 8, 4, 8, 4}}, {{0, 1}}, false, "tempUiPanelCount8", 0},
        HighestBlockCase{"OnlyOncePerGame",
                         {{256, 256, 8, 4, 8, 4, 8, 4}, {2, 8, 2, 8, 2, 8, 256, 256}},
                         {{0, 1}, {14, 15}},
                         false,
                         "tempUiPanelCount9",
                         2},
        HighestBlockCase{"EqualToTheHighest",
                         {{256, 256, 8, 4, 8, 4, 8, 4}, {2, 8, 2, 8, 2, 8, 2, 512}},
                         {{0, 1}},
                         false,
                         "tempUiPanelCount9",
                         1},
        HighestBlockCase{"BelowTheHighest",
                         {{512, 512, 8, 4, 8, 4, 8, 4}, {2, 8, 2, 8, 2, 8, 2, 4096}},
                         {{0, 1}},
                         false,
                         "tempUiPanelCount10",
                         1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HighestBlockPanel, ShowsTheBlockBetweenItsHalfAndDoubleAndPaysCoins) {
  GameHarness game;
  StartWith(game, ColumnsBoard({{256, 256, 8, 4, 8, 4, 8, 4}}));
  game.TakeSounds();
  game.Drag({0, 1});
  game.StepSeconds(1.0);
  ASSERT_TRUE(Visible("HighestBlockPanel", game));
  EXPECT_TRUE(AppConstant::isUiActive);
  EXPECT_EQ(TextAt(game, "HighestBlockPanel/PrevBlock"), "256");
  EXPECT_EQ(TextAt(game, "HighestBlockPanel/CurrBlock"), "512");
  EXPECT_EQ(TextAt(game, "HighestBlockPanel/NextBlock"), "1K");
  // Colours are indexed by exponent, so 512 uses entry 9.
  EXPECT_EQ(UiManager::uiManager->highestBlockPanel->currBlock->color, game.Grid().blockColors[9]);
  int coins = game.Prefs().GetInt(AppConstant::gameCoinsCount);
  // The reward here is 40 to 44 coins on top of 300. The label must show the difference, not the
  // new balance.
  EXPECT_GE(coins, 340);
  EXPECT_LE(coins, 344);
  EXPECT_EQ(TextAt(game, "HighestBlockPanel/GemText"), "+" + std::to_string(coins - 300)) << "the amount added";
  bool levelSound = false;
  // rfind with position 0 matches at the start alone, so this accepts any sound whose name begins
  // with "Level".
  for (const std::string& sound : game.TakeSounds()) levelSound = levelSound || sound.rfind("Level", 0) == 0;
  EXPECT_TRUE(levelSound);

  game.Click("HighestBlockPanel/CloseBtn");
  // The panel must still be there at 0.7 s and gone at 0.8 s, which pins the length of its exit
  // clip.
  game.StepSeconds(0.7);
  EXPECT_TRUE(Visible("HighestBlockPanel", game)) << "the exit clip plays first";
  game.StepSeconds(0.1);
  EXPECT_FALSE(Visible("HighestBlockPanel", game));
  EXPECT_FALSE(AppConstant::isUiActive);
}

// A purse near its ceiling takes less than the draw: the panel shows what was added.
TEST(HighestBlockPanel, ShowsTheCoinsActuallyAdded) {
  GameHarness game;
  StartWith(game, ColumnsBoard({{256, 256, 8, 4, 8, 4, 8, 4}}));
  const std::int32_t full = kCoinRange.max;
  // Set after StartWith, which stores 300 itself. With room for 3 more coins, a draw of 40 or more
  // has to be cut, and the panel must show the cut amount.
  game.Prefs().SetInt(AppConstant::gameCoinsCount, full - 3);
  game.Drag({0, 1});
  game.StepSeconds(1.0);
  ASSERT_TRUE(Visible("HighestBlockPanel", game));
  const std::int32_t added = game.Prefs().GetInt(AppConstant::gameCoinsCount) - (full - 3);
  EXPECT_LT(added, 40);
  EXPECT_EQ(TextAt(game, "HighestBlockPanel/GemText"), "+" + std::to_string(added));
}

// The coin bars of the menu and the game screen show the stored balance in their first
// frame, not after a refresh.
TEST(CoinBar, ShowsTheStoredBalanceFromTheFirstFrame) {
  // Runs once as a fresh game, where 300 comes without the test storing it, and once as a restored
  // game with 1234.
  for (bool restored : {false, true}) {
    GameHarness game;
    if (restored) {
      game.SaveGame(ColumnsBoard({{8, 4, 8, 4, 8, 4, 8, 4}}), "0");
      game.Prefs().SetInt(AppConstant::gameCoinsCount, 1234);
    } else {
      game.SetNormalPlay();
    }
    game.Start();
    game.WaitForMenu();
    EXPECT_EQ(TextAt(game, "MainMenuPanel/CoinBar/CoinText"), restored ? "1234" : "300") << restored;
    game.EnterGame();
    // Read straight after EnterGame with no step between, so a label filled by a later refresh
    // would fail.
    EXPECT_EQ(TextAt(game, "GamePlayPanel/CoinBar/CoinText"), restored ? "1234" : "300") << restored;
  }
}

}  // namespace
}  // namespace tarnvelt

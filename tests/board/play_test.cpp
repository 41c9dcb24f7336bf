/*
 * Plays whole games through the test harness and checks what a drag does to the board, the score,
 * the sounds, the haptics and the stored preferences. A test writes a saved board, starts the game
 * on it, drags over slots and steps frames until the timed effects it looks for are due. Slots run
 * up each column from the bottom, eight to a column, so slot 9 is the second tile of column 1.
 * Sounds and haptics pile up in the harness until taken, so StartWith empties both once the board
 * has settled, and a later take holds only what the test caused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "engine/button.hpp"
#include "feedback/main_game.hpp"
#include "feedback/sound_manager.hpp"
#include "progression/game_over_panel.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;
using test::GameHarness;

// Columns of 8 values from the bottom; a board of alternating 4s and 8s elsewhere has no
// equal neighbours and so never interferes.
std::vector<BigInteger> Board(const std::vector<std::vector<int>>& columns) {
  std::vector<BigInteger> values;
  for (int c = 0; c < GridHolder::kColumns; ++c) {
    for (int r = 0; r < GridHolder::kRows; ++r) {
      // A listed column must hold all kRows values, since they are read without a bounds check.
      if (c < static_cast<int>(columns.size())) {
        values.emplace_back(columns[c][r]);
      } else {
        // Column 0 would start 8, 4, 8 and column 1 would start 4, 8, 4, so tiles side by side or
        // one above the other differ.
        values.emplace_back((c + r) % 2 ? 4 : 8);
      }
    }
  }
  return values;
}

// A game in progress with the given board, settled after its drop-in.
void StartWith(GameHarness& game, const std::vector<BigInteger>& values, const std::string& score = "0") {
  // The save has to be written before Start, which is when the board is read from the preferences.
  game.SaveGame(values, score);
  game.Start();
  game.EnterGame();
  game.Step(20);
  // Whatever the start and the drop-in sounded is thrown away here, so that tests can compare
  // exact lists.
  game.TakeSounds();
  game.TakeHaptics();
}

// The held chain as slot numbers, oldest first. Only the first selectedTiles entries of
// selectedTempval belong to the chain, so the rest of that array is not looked at.
std::vector<std::string> Chain(const GridHolder& grid) {
  std::vector<std::string> chain;
  for (int i = 0; i < grid.selectedTiles; ++i) chain.push_back(std::to_string(grid.selectedTempval[i]));
  return chain;
}

int Count(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// True when at least one of the sounds named "1" to "14" was played; which of them it was is left
// open.
bool HasNumberSound(const std::vector<std::string>& sounds) {
  for (int i = 1; i <= 14; ++i) {
    if (Count(sounds, std::to_string(i))) return true;
  }
  return false;
}

// The result also holds sounds recorded before the call if nobody has taken them, so take those
// first when only this stretch of time matters.
std::vector<std::string> SoundsOver(GameHarness& game, double seconds) {
  game.StepSeconds(seconds);
  return game.TakeSounds();
}

// Leaves the pointer down, so the chain stays held and can be inspected. Frames are stepped after
// every move because the board polls the pointer once a frame, and a slot passed between two polls
// would be missed. The list must not be empty.
void DragWithoutRelease(GameHarness& game, const std::vector<int>& slots) {
  game.PressTile(slots[0]);
  game.Step(2);
  for (std::size_t i = 1; i < slots.size(); ++i) {
    game.MoveToTile(slots[i]);
    game.Step(2);
  }
}

// Each test gets a fixture of its own, hence a fresh harness and board. Tests that need several
// games, or preferences that outlive one, use plain TEST and make their harnesses themselves.
class Play : public ::testing::Test {
 protected:
  void StartWith(const std::vector<BigInteger>& values, const std::string& score = "0") {
    // The qualification is needed: inside the class the member of the same name hides the free
    // function.
    tarnvelt::StartWith(game, values, score);
  }
  // Asked of the harness on every call and not kept, because a restart reloads the scene in the
  // middle of a test.
  GridHolder& Grid() { return game.Grid(); }
  GameHarness game;
};

TEST_F(Play, NeighboursAreTheEightSurroundingCellsWithinReach) {
  StartWith(Board({}));
  struct Case {
    int from, to;
    bool neighbours;
  };
  // Consecutive numbers are not enough: 7 is the top of column 0 and 8 the bottom of column 1,
  // seven rows apart. Slots 31 and 39 are the top tiles of columns 3 and 4 and do touch.
  for (const Case& c : {Case{0, 1, true}, Case{1, 0, true}, Case{0, 8, true}, Case{0, 9, true},
                        Case{9, 0, true}, Case{9, 2, true}, Case{0, 0, false}, Case{0, 2, false},
                        Case{0, 16, false}, Case{0, 5, false}, Case{7, 8, false}, Case{0, 14, false},
                        Case{0, 15, false}, Case{38, 39, true}, Case{31, 39, true}}) {
    EXPECT_EQ(Grid().CheckAdject(c.from, c.to), c.neighbours) << c.from << " -> " << c.to;
    // The check has a side effect: it leaves its first argument in firstSelectedTile, whether or
    // not the two slots are neighbours.
    EXPECT_EQ(Grid().firstSelectedTile, c.from);
  }
}

// The second tile must equal the first; after that each tile must equal the one before it or be
// its double. The preview is the chain's sum rounded up to a power of two: 2+2+4+4+8+16+16 = 52
// gives 64, and 2+2+2 = 6 gives 8.
TEST(Chain, FollowsTheValueRule) {
  struct Case {
    const char* name;
    std::vector<int> column;
    std::vector<int> drag;
    std::vector<std::string> chain;
    std::string preview;
  };
  const Case cases[] = {
      {"EqualPairThenDoubles", {2, 2, 4, 4, 8, 16, 16, 64}, {0, 1, 2, 3, 4, 5, 6}, {"0", "1", "2", "3", "4", "5", "6"}, "64"},
      {"TwoThenFourNeverStarts", {2, 4, 8, 16, 32, 64, 128, 256}, {0, 1}, {"0"}, ""},
      {"HalfDoesNotContinue", {4, 4, 2, 8, 16, 32, 64, 128}, {0, 1, 2}, {"0", "1"}, "8"},
      {"ThreeEqual", {2, 2, 2, 16, 32, 64, 128, 256}, {0, 1, 2}, {"0", "1", "2"}, "8"},
  };
  for (const Case& c : cases) {
    GameHarness game;
    StartWith(game, Board({c.column}));
    DragWithoutRelease(game, c.drag);
    EXPECT_EQ(Chain(game.Grid()), c.chain) << c.name;
    engine::Text* preview = UiManager::uiManager->gamePlayPanel->demoTileText;
    // An empty preview stands for a chain that never got past its first tile, for which the
    // preview has to stay hidden.
    if (!c.preview.empty()) {
      EXPECT_TRUE(preview->Object().ActiveInHierarchy()) << c.name;
      EXPECT_EQ(preview->GetText(), c.preview) << c.name;
      // The preview takes the place of the score while a chain is held.
      EXPECT_FALSE(game.Grid().scoreText->Object().ActiveSelf()) << c.name;
      EXPECT_TRUE(AppConstant::isUserMatching) << c.name;
    } else {
      EXPECT_FALSE(preview->Object().ActiveInHierarchy()) << c.name;
    }
  }
}

TEST_F(Play, SteppingBackTakesOffOneTilePerPoll) {
  StartWith(Board({{2, 2, 4, 8, 16, 32, 64, 128}}));
  DragWithoutRelease(game, {0, 1, 2, 3, 4});
  EXPECT_EQ(Chain(Grid()), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  // The line segments are held by weak handles, so lock gives null once a segment has been
  // destroyed.
  EXPECT_NE(Grid().tilesLines[4].lock(), nullptr);
  game.TakeSounds();
  game.TakeHaptics();

  game.MoveToTile(3);
  // A single frame, since each poll can take off a tile. Slot 3 is the second newest of the chain,
  // so moving onto it drops slot 4.
  game.Step(1);
  EXPECT_EQ(Chain(Grid()), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"TileBack"});
  game.Step(1);
  // The four tiles left are 2, 2, 4 and 8, which sum to 16.
  EXPECT_EQ(UiManager::uiManager->gamePlayPanel->demoTileText->GetText(), "16");
  EXPECT_EQ(game.TakeHaptics(), std::vector<engine::HapticKind>{engine::HapticKind::LightImpact});
  game.Step(6);
  EXPECT_EQ(Grid().tilesLines[4].lock(), nullptr) << "the segment goes 0.1 s later";

  // Onto a chain tile that is not the second newest: nothing but a preview refresh.
  game.MoveToTile(0);
  game.Step(2);
  EXPECT_EQ(Chain(Grid()).size(), 4u);
  // Sliding back one tile per poll.
  for (int slot : {2, 1, 0}) {
    // Each slot is the second newest at the moment it is reached: the chain 0 to 3 shrinks to 0 to
    // 2, then 0 and 1, then 0 alone.
    game.MoveToTile(slot);
    game.Step(1);
  }
  EXPECT_EQ(Chain(Grid()), std::vector<std::string>{"0"});
  game.Step(1);  // a step back leaves the preview to the next poll
  EXPECT_FALSE(UiManager::uiManager->gamePlayPanel->demoTile->Object().ActiveSelf());
}

// The preview is worked out once per chain; a tile written under a held chain still counts.
TEST_F(Play, APreviewFollowsTheHeldTilesValues) {
  StartWith(Board({{2, 2, 4, 8, 16, 32, 64, 128}}));
  DragWithoutRelease(game, {0, 1});
  engine::Text* preview = UiManager::uiManager->gamePlayPanel->demoTileText;
  EXPECT_EQ(preview->GetText(), "4");
  // The 3 counts as an exponent: both tiles become 2^3 = 8, so the preview must go from 2 + 2 = 4
  // to 8 + 8 = 16 although the chain itself has not changed.
  Grid().tiles[0]->SetNum("", 3);
  Grid().tiles[1]->SetNum("", 3);
  game.Step(1);
  EXPECT_EQ(preview->GetText(), "16");
}

TEST_F(Play, ATapSelectsNothingAndRingsTileBack) {
  StartWith(Board({{2, 2, 4, 8, 16, 32, 64, 128}}));
  game.Tap(3);
  game.Step(2);
  EXPECT_EQ(Grid().selectedTiles, 0);
  EXPECT_FALSE(Grid().tiles[3]->clicked);
  std::vector<std::string> sounds = game.TakeSounds();
  EXPECT_EQ(Count(sounds, "TileBack"), 1);
  // Press and release within one frame: no chain at all.
  game.PressTile(3);
  // No frame is stepped between press and release, so no poll sees the pointer down and not even
  // TileBack is heard.
  game.Release();
  game.Step(3);
  EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{});
}

TEST_F(Play, AMergeCollapsesTheColumnAndRefillsFromTheTop) {
  StartWith(Board({{2, 2, 4, 8, 16, 32, 64, 2}}), "100");
  game.Drag({0, 1, 2});
  game.StepSeconds(1.0);
  std::vector<BigInteger> values = game.Values();
  // 2 + 2 + 4 makes an 8 in slot 2, the last one dragged. The two emptied slots below let it fall
  // to row 0, and the tiles above it move down by two as well.
  EXPECT_EQ(std::vector<BigInteger>(values.begin(), values.begin() + 6),
            (std::vector<BigInteger>{8, 8, 16, 32, 64, 2}));
  // The two refilled slots are random, so only their range is checked: a power of two no larger
  // than 64.
  for (int slot : {6, 7}) {
    EXPECT_TRUE(engine::PowerOfTwoExponent(values[slot]));
    EXPECT_LE(values[slot], 64);
  }
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    // A tile must stand where its index says, column x / 8 and row x % 8; a collapse that moved
    // the pictures but not the array, or the reverse, fails here.
    EXPECT_EQ(Grid().tiles[x]->Object().position, GridHolder::CellPosition(x / 8, x % 8)) << x;
    EXPECT_TRUE(Grid().tiles[x]->image->Enabled()) << x;
    EXPECT_FALSE(Grid().tiles[x]->clicked) << x;
  }
  EXPECT_EQ(Grid().totalSumCount, 108);
  EXPECT_EQ(game.Prefs().GetString(AppConstant::currentGameScore), "108");
  std::string saved = game.Prefs().GetString(AppConstant::saveTilesNum);
  // The compared text stops after six values, because the last two are the random refills.
  EXPECT_EQ(saved.substr(0, 15), "8,8,16,32,64,2,") << "saved 0.5 s after the merge";
  EXPECT_EQ(Grid().selectedTiles, 0);
  EXPECT_TRUE(Grid().lineCheck.empty());
}

// 2^1023 is the largest tile: two of them merge into one more, never into 0, and it is saved
// and restored exactly. The score takes the whole sum.
TEST(LargestTile, TwoOfThemMergeIntoOneMoreAndComeBackAfterARestart) {
  const BigInteger largest = BigInteger(1) << 1023;
  std::vector<BigInteger> values = Board({});
  values[0] = largest;
  values[1] = largest;
  // Declared outside the inner block so that the store outlives the first game and is all the
  // second one has to go by.
  engine::MemoryPreferenceStore prefs;
  {
    GameHarness game(prefs);
    StartWith(game, values);
    game.Drag({0, 1});
    game.StepSeconds(1.0);
    // The sum is 2^1024, one doubling past the largest tile, so the tile stays at 2^1023 while the
    // score gets the full sum.
    EXPECT_EQ(game.TileValue(0), largest);
    EXPECT_EQ(game.Grid().totalSumCount, largest * 2);
    const std::string saved = prefs.GetString(AppConstant::saveTilesNum);
    EXPECT_EQ(saved.substr(0, saved.find(',')), engine::ToDecimal(largest));
  }
  GameHarness restarted(prefs);
  // Started without SaveGame, so the board and the score come from what the first game stored.
  restarted.Start();
  restarted.Step();
  EXPECT_EQ(restarted.TileValue(0), largest);
  EXPECT_EQ(restarted.Grid().totalSumCount, largest * 2);
  for (int x = 0; x < GridHolder::kTileCount; ++x) EXPECT_GE(restarted.TileValue(x), 2) << x;
}

TEST_F(Play, TheResultTileFallsByTheTilesRemovedBelowIt) {
  // Column 1 is the whole chain except its result: the result ends in row 0, 7 new tiles.
  std::vector<int> column1 = {2, 2, 4, 8, 16, 32, 64, 128};
  StartWith(Board({{16, 32, 64, 128, 256, 512, 1024, 2048}, column1}));
  // The result is made in slot 15, where the drag ends, and has seven emptied slots below it, so
  // it falls the whole column to slot 8. The sum is exactly 256.
  game.Drag({8, 9, 10, 11, 12, 13, 14, 15});
  game.StepSeconds(1.5);
  EXPECT_EQ(game.TileValue(8), 256);
  EXPECT_EQ(game.TileLabel(8), "256");
  EXPECT_EQ(Grid().totalSumCount, 256);
}

TEST(Merge, FeedbackGrowsWithTheChain) {
  struct Case {
    std::vector<int> drag;
    bool numberSound;
    bool praise;
    const char* effect;
    int swipes;
  };
  // The number sound begins at three tiles and the praise at four; the particle effect changes at
  // three and again at five. A swipe sounds for each tile after the first.
  const Case cases[] = {{{0, 1}, false, false, "BlockMatchParticle2", 1},
                        {{0, 1, 2}, true, false, "BlockMatchParticle4", 2},
                        {{0, 1, 2, 3}, true, true, "BlockMatchParticle4", 3},
                        {{0, 1, 2, 3, 4}, true, true, "BlockMatchParticle8", 4}};
  for (const Case& c : cases) {
    GameHarness game;
    StartWith(game, Board({{2, 2, 4, 8, 16, 32, 64, 128}}));
    // Taken before the drag, so that the reference stays with this object whichever slot the
    // collapse gives it.
    engine::GameObject& lastTile = game.Grid().tiles[c.drag.back()]->Object();
    game.Drag(c.drag);
    game.Step(15);
    std::vector<std::string> sounds = game.TakeSounds();
    EXPECT_TRUE(lastTile.Find(c.effect)->ActiveSelf()) << c.drag.size();
    // Taken in two parts because the effect has to be looked at after 15 frames, while sounds may
    // still follow.
    for (const std::string& later : SoundsOver(game, 0.2)) sounds.push_back(later);
    EXPECT_EQ(Count(sounds, "Swipe"), c.swipes) << c.drag.size();
    EXPECT_EQ(HasNumberSound(sounds), c.numberSound) << c.drag.size();
    EXPECT_EQ(game.Grid().appriciationImg->Object().ActiveSelf(), c.praise) << c.drag.size();
    std::vector<engine::HapticKind> haptics = game.TakeHaptics();
    // One soft impact for the merge itself, and a light one for each tile that joined after the
    // first.
    EXPECT_EQ(std::count(haptics.begin(), haptics.end(), engine::HapticKind::SoftImpact), 1);
    EXPECT_EQ(std::count(haptics.begin(), haptics.end(), engine::HapticKind::LightImpact),
              static_cast<long>(c.drag.size()) - 1);
  }
}

// The score gains the plain sum of the chain, not the value of the new tile: 2+2+2 adds 6 although
// the tile becomes 8, and 2+2+4+8+8+16 adds 40 although it becomes 64.
TEST(Score, CountsUpInStepsAndEndsExact) {
  struct Case {
    std::vector<int> column;
    std::vector<int> drag;
    std::vector<std::string> labels;
  };
  // 6 points count 1 by 1; 40 in ten steps of 4.
  const Case cases[] = {
      {{2, 2, 2, 64, 128, 256, 512, 1024}, {0, 1, 2}, {"1001", "1002", "1003", "1004", "1005", "1006"}},
      {{2, 2, 4, 8, 8, 16, 1024, 2048},
       {0, 1, 2, 3, 4, 5},
       {"1004", "1008", "1012", "1016", "1020", "1024", "1028", "1032", "1036", "1040"}},
  };
  for (const Case& c : cases) {
    GameHarness game;
    StartWith(game, Board({c.column}), "1000");
    game.Drag(c.drag);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60; ++frame) {
      std::string label = game.Grid().scoreText->GetText();
      // Repeats are dropped, so the test pins the order of the labels and not how many frames each
      // one stays.
      if (shown.empty() || shown.back() != label) shown.push_back(label);
      game.Step();
    }
    std::vector<std::string> expected = {"1000"};
    expected.insert(expected.end(), c.labels.begin(), c.labels.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(game.Prefs().GetString(AppConstant::currentGameScore), c.labels.back());
  }
}

TEST_F(Play, FifteenPointsCountTenOnesThenJumpToTheTotal) {
  StartWith(Board({}), "1000");
  // Tiles are powers of two from 2 up, so no chain sums to an odd 15; the routine is started
  // directly instead. A tenth of 15 is cut to 1, ten such steps reach 1010, and the last 5 come in
  // one jump.
  Grid().StartRoutine(Grid().Scoring(BigInteger(15)));
  std::vector<std::string> shown;
  for (int frame = 0; frame < 20; ++frame) {
    // The first label read is already 1001, as the routine runs up to its first wait inside
    // StartRoutine.
    shown.push_back(Grid().scoreText->GetText());
    game.Step();
  }
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005", "1006", "1007",
                                              "1008", "1009", "1010", "1015"}));
  EXPECT_EQ(game.Prefs().GetString(AppConstant::currentGameScore), "1015");
}

TEST_F(Play, AMergeToAThousandCountsTheUnitOnce) {
  StartWith(Board({{512, 512, 4, 8, 16, 32, 64, 128}}));
  game.Drag({0, 1});
  game.StepSeconds(1.0);
  // The tile keeps the exact 1024; only its label is shortened.
  EXPECT_EQ(game.TileValue(0), 1024);
  EXPECT_EQ(game.TileLabel(0), "1K");
  EXPECT_EQ(game.Prefs().GetInt("K"), 1);
  EXPECT_EQ(Grid().highestValue, 1024) << "the crown follows 0.25 s after the merge";
  EXPECT_TRUE(Grid().tiles[0]->kingSPrite->Enabled());
}

struct EndBoard {
  const char* name;
  std::vector<BigInteger> values;
  bool over;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const EndBoard& c, std::ostream* out) {
  *out << c.name << (c.over ? " (over):" : " (not over):");
  for (const BigInteger& value : c.values) *out << ' ' << engine::ToDecimal(value);
}

// A board with no move left. Even columns alternate 2 and 4, odd ones 8 and 16, so a tile differs
// from those above and below it and shares no value with the columns beside it.
std::vector<BigInteger> Checkerboard() {
  std::vector<BigInteger> values;
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 8; ++r) {
      int even = r % 2 == 0;
      values.emplace_back(c % 2 == 0 ? (even ? 2 : 4) : (even ? 8 : 16));
    }
  }
  return values;
}

// Takes the board by value, so the caller's copy is untouched and calls can be nested to change
// several slots.
std::vector<BigInteger> With(std::vector<BigInteger> values, int slot, int value) {
  values[static_cast<std::size_t>(slot)] = value;
  return values;
}

class GameOver : public ::testing::TestWithParam<EndBoard> {};

TEST_P(GameOver, IsDecidedByEqualNeighboursOnly) {
  GameHarness game;
  game.SaveGame(GetParam().values, "0");
  game.Start();
  game.Step();
  // Asks the board directly, without entering the game screen or waiting for the game-over
  // sequence.
  EXPECT_EQ(game.Grid().CheckEndgame(), GetParam().over);
}

// FiveRowsApart and TopAndNextBottom hold equal values that do not touch: slots 0 and 5 share a
// column, and slots 7 and 8 are the top of one column and the bottom of the next. The names may
// hold only letters and digits and must differ, as they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Boards, GameOver,
    ::testing::Values(EndBoard{"Checkerboard", Checkerboard(), true},
                      EndBoard{"DiagonalPair", With(Checkerboard(), 9, 2), false},  // 9 touches 0 diagonally
                      EndBoard{"FiveRowsApart", With(With(Checkerboard(), 0, 128), 5, 128), true},
                      EndBoard{"TopAndNextBottom", With(With(Checkerboard(), 7, 64), 8, 64), true},
                      EndBoard{"SideBySide", With(Checkerboard(), 8, 2), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Play, TheLastMoveEndsTheGameWithTheGameOverPanel) {
  // After 16 + 16 merge, whatever drops into the top of column 0 (2 to 64) sits beside 256,
  // 2048 and 1024: no equal neighbours are left.
  StartWith(Board({{16, 16, 128, 256, 128, 256, 128, 256},
                   {1024, 2048, 1024, 2048, 1024, 2048, 1024, 2048},
                   {4096, 8192, 4096, 8192, 4096, 8192, 4096, 8192},
                   {2, 4, 2, 4, 2, 4, 2, 4},
                   {8, 16, 8, 16, 8, 16, 8, 16}}));
  ASSERT_FALSE(Grid().CheckEndgame());
  // The two 16s are the only equal neighbours. They leave a 32 in slot 0, beside 128, 1024 and
  // 2048, which match neither it nor each other.
  game.Drag({0, 1});
  std::vector<std::string> sounds = SoundsOver(game, 0.5);
  EXPECT_EQ(Count(sounds, "LevelFail"), 0);
  // Together the two stretches bracket the check: nothing by 0.5 s, exactly one LevelFail by 0.8
  // s.
  sounds = SoundsOver(game, 0.3);
  EXPECT_TRUE(Grid().CheckEndgame());
  EXPECT_EQ(Count(sounds, "LevelFail"), 1) << "0.6 s after the merge";
  EXPECT_FALSE(AppConstant::isUiActive) << "the board still takes input during the shake";
  EXPECT_FALSE(UiManager::uiManager->gameOverPanel->Object().ActiveSelf());
  game.StepSeconds(2.3);
  EXPECT_TRUE(AppConstant::isUiActive);
  EXPECT_TRUE(UiManager::uiManager->gameOverPanel->Object().ActiveInHierarchy());
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    EXPECT_EQ(Grid().tiles[x]->Object().position, GridHolder::CellPosition(x / 8, x % 8)) << "shaken back: " << x;
  }
}

TEST_F(Play, ShowingTheGameScreenChecksForADeadEnd) {
  StartWith(Checkerboard());
  GamePlayPanel& screen = *UiManager::uiManager->gamePlayPanel;
  // Sounds from entering the game were already taken by StartWith, so the single LevelFail counted
  // below belongs to this hiding and showing.
  screen.Hide();
  screen.Show();
  EXPECT_EQ(Count(SoundsOver(game, 0.1), "LevelFail"), 1);
  game.StepSeconds(2.3);
  EXPECT_TRUE(UiManager::uiManager->gameOverPanel->Object().ActiveInHierarchy());
}

TEST_F(Play, GameOverRestartAsksThenErasesProgressAndStartsANewGame) {
  StartWith(Checkerboard(), "5000");
  // Any amount other than 300 would do: it shows that nothing is reset before the player confirms,
  // and that the new game then hands out its own 300.
  game.Prefs().SetInt(AppConstant::gameCoinsCount, 40);
  // Called directly to bring up the panel without waiting through the shake.
  UiManager::uiManager->OnGameFailed();
  game.Step();
  ASSERT_TRUE(AppConstant::isUiActive);
  game.Click("GameOverPanel/OnGameRestart");
  game.Step();
  ASSERT_TRUE(game.World().Find("Canvas/LostProgressPanel")->ActiveSelf()) << "the restart asks first";
  EXPECT_TRUE(game.World().Find("Canvas/GameOverPanel")->ActiveSelf());
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::gameCoinsCount), 40);
  game.Click("LostProgressPanel/YesBtn");
  game.StepSeconds(0.75);
  game.Step();
  // The value StartTutorial stores when it finishes, so erasing the progress does not bring the
  // tutorial back.
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isStartTutorial), 1);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::gameCoinsCount), 300);
  EXPECT_FALSE(game.Prefs().HasKey(AppConstant::currentGameScore));
  EXPECT_EQ(Grid().totalSumCount, 0);
  EXPECT_NE(game.Values(), Checkerboard());
  game.EnterGame();
  EXPECT_FALSE(AppConstant::isUiActive);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isStartFromZero), 1) << "the new game is in progress";
  EXPECT_EQ(SoundManager::instance, game.World().Find("SoundManager")->GetComponent<SoundManager>())
      << "the first sound player stays";
  int players = 0;
  // Adds 1 for each matching root. Only top-level objects are counted.
  for (const auto& root : game.World().Roots()) players += root->Name() == "SoundManager";
  EXPECT_EQ(players, 1) << "the reloaded duplicate removed itself";
}

TEST_F(Play, SoundsAndHapticsFollowTheirSettings) {
  StartWith(Board({{2, 2, 4, 8, 16, 32, 64, 128}}));
  std::vector<std::string> warnings;
  // The sink writes into a local list by reference, so it must be removed before this test
  // returns.
  int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
  });
  SoundManager::instance->Play("NoSuchSound");
  EXPECT_EQ(warnings, std::vector<std::string>{"Sound named: NoSuchSound could not be found!"});

  game.Prefs().SetInt(AppConstant::isSoundEnable, 0);
  game.Prefs().SetInt(AppConstant::isVibrationEnable, 2);
  SoundManager::instance->Play("NoSuchSound");
  EXPECT_EQ(warnings.size(), 1u) << "silent means silent, no warning either";
  game.Drag({0, 1, 2});
  game.StepSeconds(1.0);
  EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{});
  EXPECT_EQ(game.TakeHaptics(), std::vector<engine::HapticKind>{}) << "only exactly 1 allows haptics";
  engine::Log::RemoveSink(sink);

  // Scene controls ask for haptics directly, whatever the setting.
  auto* controls = game.World().Find("Canvas/Controllers");
  // The vibration setting is still 2 here, which kept the merge above silent.
  ASSERT_TRUE(controls->GetComponent<MainGame>()->CallOperation("RigidVibration"));
  EXPECT_EQ(game.TakeHaptics(), std::vector<engine::HapticKind>{engine::HapticKind::RigidImpact});
}

}  // namespace
}  // namespace tarnvelt

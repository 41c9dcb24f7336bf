/*
 * Drives the board through the game harness and reads back tiles, labels, warnings and stored
 * keys. Preferences and saved games are written before Start, since starting and the first Step
 * build the board from them. Slot x stands for column x / 8 and row x % 8, five columns of eight
 * with row 0 at the bottom. Tests that change a running board go through the grid's exponent
 * register, checkerPowVal, or write a tile's number directly and then call the method that reacts
 * to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "support/game_harness.hpp"
#include "scene/block_colors.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;
using test::GameHarness;

// Shifts a BigInteger rather than a machine integer, so exponents past 63 work; the tests go up to
// 2^1024.
BigInteger Pow2(unsigned exponent) {
  BigInteger value = 1;
  value <<= exponent;
  return value;
}

std::vector<BigInteger> Powers(const std::vector<unsigned>& exponents) {
  std::vector<BigInteger> values;
  for (unsigned e : exponents) values.push_back(Pow2(e));
  return values;
}

// A board of 40 values cycling through 2 .. 2^8.
std::vector<BigInteger> CyclingBoard() {
  // Slot i gets exponent 1 + i % 8, so every column reads 2, 4, 8 up to 256 from the bottom. Slot
  // 13, for example, has exponent 6 and holds 64.
  std::vector<unsigned> exponents;
  for (int i = 0; i < GridHolder::kTileCount; ++i) exponents.push_back(1 + i % 8);
  return Powers(exponents);
}

// Collects warnings written to the log while it lives.
class LogCapture {
 public:
  // The sink holds a pointer to this object, so a capture must stay where it was built. The member
  // lines is declared before sink_ and therefore already exists when the sink is registered.
  LogCapture()
      : sink_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
          if (level != engine::LogLevel::Info) lines.emplace_back(message);
        })) {}
  // Without the removal, the log would go on calling a sink that writes into a destroyed vector.
  ~LogCapture() { engine::Log::RemoveSink(sink_); }
  std::vector<std::string> lines;

 private:
  int sink_;
};

TEST(NewGame, BuildsFortyNamedTilesWithSpawnValuesThatDropIntoPlace) {
  GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step();
  GridHolder& grid = game.Grid();
  EXPECT_EQ(game.World().GetPlatform().TargetFrameRate(), 60);

  std::set<std::string> names;
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    Tile* tile = grid.tiles[x];
    ASSERT_NE(tile, nullptr);
    names.insert(tile->Object().Name());
    EXPECT_EQ(tile->Object().Parent(), grid.tileParent);
    // The name is the column digit followed by the row digit: slot 13 is "15" and slot 39 is "47".
    EXPECT_EQ(tile->Object().Name(), std::to_string(x / 8) + std::to_string(x % 8));
    std::optional<long> exponent = engine::PowerOfTwoExponent(tile->num);
    ASSERT_TRUE(exponent);
    EXPECT_GE(*exponent, 1);
    // The stored upper bound of 7 is exclusive, so the largest exponent drawn is 6.
    EXPECT_LE(*exponent, 6) << "new games spawn 2 to 64";
    EXPECT_EQ(game.TileLabel(x), engine::ToDecimal(tile->num));
    EXPECT_EQ(tile->text, tile->Object().GetComponentInChildren<engine::Text>()) << "the label a value writes";
    EXPECT_EQ(tile->image->color, BlockColors()[static_cast<std::size_t>(*exponent)]);
  }
  EXPECT_EQ(names.size(), 40u);

  // The drop-in starts four rows up and lands after 0.18 s (frame 11 of the tween).
  Tile* top = grid.tiles[39];
  EXPECT_GT(top->Object().position.y, GridHolder::CellPosition(4, 7).y);
  // At 60 frames a second, 0.18 s is 10.8 frames: after ten steps the tile is still on its way,
  // and the eleventh puts it in its cell.
  game.Step(10);
  EXPECT_NE(top->Object().position, GridHolder::CellPosition(4, 7));
  game.Step(1);
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    EXPECT_EQ(grid.tiles[x]->Object().position, GridHolder::CellPosition(x / 8, x % 8)) << x;
  }
  // Index 7 tops column 0 and index 8 starts column 1: far apart on screen.
  EXPECT_GT(engine::Distance(game.TilePosition(7), game.TilePosition(8)), 1000.0f);
}

TEST(NewGame, WritesItsStartingKeysAndSavesHalfASecondLater) {
  GameHarness game;
  game.Start();
  game.Step();
  engine::PreferenceStore& prefs = game.Prefs();
  EXPECT_EQ(prefs.GetInt(AppConstant::tempSumValue), 2);
  EXPECT_EQ(prefs.GetInt(AppConstant::gameCoinsCount), 300);
  EXPECT_EQ(prefs.GetInt(AppConstant::swipeValue), 100);
  EXPECT_EQ(prefs.GetInt(AppConstant::smashValue), 100);
  EXPECT_EQ(prefs.GetInt(AppConstant::isSoundEnable), 1);
  EXPECT_EQ(prefs.GetInt(AppConstant::isVibrationEnable), 1);
  // The board is not yet stored at this point; the save comes from a delayed call, whose exact
  // frame is pinned down below.
  EXPECT_FALSE(prefs.HasKey(AppConstant::saveTilesNum));

  game.Step(29);  // 0.5 s after the first frame is frame 31
  EXPECT_FALSE(prefs.HasKey(AppConstant::saveTilesNum));
  game.Step(1);
  std::string saved = prefs.GetString(AppConstant::saveTilesNum);
  // Forty values need 39 commas, with none at the end.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), ','), 39);
  std::string expected;
  for (const auto& value : game.Values()) expected += (expected.empty() ? "" : ",") + engine::ToDecimal(value);
  EXPECT_EQ(saved, expected);
}

TEST(NewGame, SpawnRangeIsResetWhileNoGameIsInProgress) {
  GameHarness game;
  game.SetNormalPlay();
  // A range left over from an earlier game. Had it survived, the smallest tile would be 2^12 =
  // 4096, so the limit of 64 at the end would fail.
  game.Prefs().SetInt(AppConstant::minValuePowCnt, 12);
  game.Prefs().SetInt(AppConstant::maxValePowCount, 20);
  game.Start();
  game.Step();
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::minValuePowCnt), 1);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::maxValePowCount), 7);
  for (const auto& value : game.Values()) EXPECT_LE(value, 64);
}

// Both runs use seed 7 and so give the same 40 tiles, which means that this one board has to
// contain all six values. A change in how or in what order random numbers are drawn can break the
// last check without breaking repeatability.
TEST(NewGame, SeedsRepeatAndDrawEveryValueOfTheRange) {
  std::set<std::string> seen;
  std::vector<BigInteger> first;
  for (int run = 0; run < 2; ++run) {
    GameHarness game(7);
    game.SetNormalPlay();
    game.Start();
    game.Step();
    if (run == 0) {
      first = game.Values();
    } else {
      EXPECT_EQ(game.Values(), first) << "the same seed gives the same board";
    }
    for (const auto& value : game.Values()) seen.insert(engine::ToDecimal(value));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"2", "4", "8", "16", "32", "64"}));
}

TEST(TutorialMode, BoardsHoldPlaceholderPowers) {
  GameHarness game;
  game.Start();
  game.Step();
  game.Prefs().SetInt(AppConstant::isStartTutorial, 0);
  // Fills the board again now that the preference has changed. The values checked are 2 to the
  // power of the slot number: slot 0 shows 1, which normal play never has, and slot 39 holds
  // 549755813888, shortened to 549B.
  game.Grid().TempFun();
  EXPECT_EQ(game.TileValue(0), 1);
  EXPECT_EQ(game.TileLabel(0), "1");
  EXPECT_EQ(game.TileValue(39), Pow2(39));
  EXPECT_EQ(game.TileLabel(39), "549B");
}

TEST(RestoredGame, ShowsTheSavedValuesFromTheFirstFrame) {
  GameHarness game;
  std::vector<BigInteger> saved = CyclingBoard();
  saved[13] = Pow2(70);  // well past 64 bits: 22 digits, 1.18e21
  game.SaveGame(saved, "123456789");
  game.Start();
  game.Step();
  EXPECT_EQ(game.Values(), saved);
  // 2^70 is about 1.18 * 1000^7, and the seventh suffix after the plain unit is "d" (K, M, B, a,
  // b, c, d).
  EXPECT_EQ(game.TileLabel(13), "1d");
  EXPECT_EQ(game.Grid().totalSumCount, BigInteger("123456789"));
  EXPECT_EQ(game.Grid().scoreText->GetText(), "123M");
  EXPECT_FALSE(game.Prefs().HasKey(AppConstant::gameCoinsCount)) << "no new-game writes";
  EXPECT_EQ(game.Grid().highestValue, Pow2(70));
  EXPECT_TRUE(game.Grid().tiles[13]->kingSPrite->Enabled());
  EXPECT_TRUE(game.Grid().tiles[13]->kingTileParticle->ActiveSelf());
  EXPECT_FALSE(game.Grid().tiles[12]->kingSPrite->Enabled());
}

TEST(RestoredGame, SaveThenLoadGivesBackTheBoardAndScore) {
  // The store is declared outside the inner block so that it outlives the first game and hands its
  // contents to the second.
  engine::MemoryPreferenceStore store;
  std::vector<BigInteger> values;
  {
    GameHarness game(store);
    std::vector<BigInteger> saved = CyclingBoard();
    saved[0] = Pow2(1023);
    saved[39] = Pow2(64);
    game.SaveGame(saved, "0");
    game.Start();
    game.Step();
    game.Grid().totalSumCount = BigInteger("98765432109876543210");
    // Points of a move not yet in the total. Saving adds them, so the stored score ends in 220
    // where the total set above ends in 210.
    game.Grid().currMoveCount = 10;
    game.Grid().SaveData();
    game.Grid().SaveTotalScore();
    values = game.Values();
  }
  GameHarness again(store);
  again.Start();
  again.Step();
  EXPECT_EQ(again.Values(), values);
  EXPECT_EQ(again.Grid().totalSumCount, BigInteger("98765432109876543220"));
}

// One damaged save text and what loading it should give. Slots not listed in keptSlots must show
// the value of CyclingBoard.
struct DamagedBoard {
  const char* name;
  std::string text;
  std::vector<int> keptSlots;  // slots that must keep their drawn value
  // Counts log lines for the whole load, not for each slot: a text that is ten pieces short gives
  // one warning.
  int warnings;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter.
// Cutting the text at 60 characters keeps the ten-million-digit case from flooding the output.
void PrintTo(const DamagedBoard& c, std::ostream* out) {
  *out << c.name << ": saved \"" << c.text.substr(0, 60) << (c.text.size() > 60 ? "…" : "") << "\", " << c.warnings
       << " warning(s)";
}

class DamagedSave : public ::testing::TestWithParam<DamagedBoard> {};

// Loads a damaged text over a board that was drawn first. A piece that cannot be a tile leaves the
// drawn value in its slot, and the pieces around it still load into their own slots.
TEST_P(DamagedSave, KeepsDrawnValuesWhereThePieceIsNoTile) {
  const DamagedBoard& damaged = GetParam();
  // The same seed in a new game draws the values a restored board has before loading.
  std::vector<BigInteger> drawn;
  {
    GameHarness fresh;
    fresh.SetNormalPlay();
    fresh.Start();
    fresh.Step();
    drawn = fresh.Values();
  }

  // Created after the fresh game has ended and before the damaged one starts, so only warnings
  // from the damaged load are counted.
  LogCapture log;
  GameHarness game;
  game.SetNormalPlay();
  // Marks a game as in progress, so the saved board is loaded and the range is not reset. The
  // range set here equals that of a new game; with another one the drawn values would differ from
  // those of the fresh game.
  game.Prefs().SetInt(AppConstant::isStartFromZero, 1);
  game.Prefs().SetInt(AppConstant::minValuePowCnt, 1);
  game.Prefs().SetInt(AppConstant::maxValePowCount, 7);
  game.Prefs().SetString(AppConstant::saveTilesNum, damaged.text);
  game.Start();
  game.Step();
  std::vector<BigInteger> expected = CyclingBoard();
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    bool kept = std::find(damaged.keptSlots.begin(), damaged.keptSlots.end(), x) != damaged.keptSlots.end();
    EXPECT_EQ(game.TileValue(x), kept ? drawn[x] : expected[x]) << x;
    EXPECT_GE(game.TileValue(x), 2) << "no tile is ever 0 or 1: " << x;
  }
  EXPECT_EQ(static_cast<int>(log.lines.size()), damaged.warnings);
}

// Builds text in the format of a saved board. The first piece must not be empty, because a comma
// is added only once the text holds something.
std::string Join(const std::vector<std::string>& pieces) {
  std::string text;
  for (const auto& piece : pieces) text += (text.empty() ? "" : ",") + piece;
  return text;
}

std::vector<std::string> CyclingPieces() {
  std::vector<std::string> pieces;
  for (const auto& value : CyclingBoard()) pieces.push_back(engine::ToDecimal(value));
  return pieces;
}

// Damages exactly one slot: WithPiece(6, "12") replaces the 128 in slot 6 and leaves the other 39
// pieces valid.
std::string WithPiece(int slot, const std::string& piece) {
  auto pieces = CyclingPieces();
  pieces[slot] = piece;
  return Join(pieces);
}

// A save cut off at a piece boundary: FirstPieces(30) fills slots 0 to 29 and leaves 30 to 39
// without a piece.
std::string FirstPieces(int count) {
  auto pieces = CyclingPieces();
  pieces.resize(static_cast<std::size_t>(count));
  return Join(pieces);
}

std::vector<int> SlotsFrom(int first) {
  std::vector<int> slots;
  for (int x = first; x < GridHolder::kTileCount; ++x) slots.push_back(x);
  return slots;
}

// Each name becomes part of a test name, so it must be unique and made of letters and digits.
// 2^1024 is one power above the largest exponent the register takes, 1023. In TooMany the three
// extra pieces are ignored without a warning.
INSTANTIATE_TEST_SUITE_P(
    Pieces, DamagedSave,
    ::testing::Values(DamagedBoard{"NotANumber", WithPiece(5, "x12"), {5}, 1},
                      DamagedBoard{"NotAPowerOfTwo", WithPiece(6, "12"), {6}, 1},
                      DamagedBoard{"One", WithPiece(7, "1"), {7}, 1},
                      DamagedBoard{"Empty", WithPiece(8, ""), {8}, 1},
                      DamagedBoard{"Negative", WithPiece(9, "-4"), {9}, 1},
                      DamagedBoard{"BeyondTheRegister", WithPiece(10, engine::ToDecimal(Pow2(1024))), {10}, 1},
                      DamagedBoard{"TenMillionDigits", WithPiece(11, std::string(10'000'000, '8')), {11}, 1},
                      DamagedBoard{"TooMany", Join(CyclingPieces()) + ",2,4,8", {}, 0},
                      DamagedBoard{"TooFew", FirstPieces(30), SlotsFrom(30), 1},
                      // A game stopped before its first save: a new game, not damage.
                      DamagedBoard{"Missing", "", SlotsFrom(0), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestoredGame, AScoreThatIsNoNumberLeavesTheTotalAtZero) {
  // The number must be plain digits from end to end: a trailing letter, an empty text, a leading
  // space and a sign are each refused. The board itself is valid, so the one warning comes from
  // the score.
  for (const char* text : {"12a", "", " 5", "-3"}) {
    LogCapture log;
    GameHarness game;
    game.SaveGame(CyclingBoard(), text);
    game.Start();
    game.Step();
    EXPECT_EQ(game.Grid().totalSumCount, 0) << text;
    EXPECT_EQ(log.lines.size(), 1u) << text;
  }
}

// No game reaches a 400-digit score; a longer text is refused before it is parsed, so a
// damaged or hostile store cannot stall the first frame.
TEST(RestoredGame, AScoreLongerThanAnyRealScoreIsRefused) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // A 1 and 399 zeros make exactly 400 digits, the longest text accepted; one more zero gives the
  // first length refused.
  const std::string longest = "1" + std::string(399, '0');
  for (const Case& c : {Case{longest, true}, Case{longest + "0", false}, Case{std::string(10'000'000, '9'), false}}) {
    // Traces the length instead of the text, which can be ten million characters long.
    SCOPED_TRACE(c.text.size());
    LogCapture log;
    GameHarness game;
    game.SaveGame(CyclingBoard(), c.text);
    game.Start();
    game.Step();
    EXPECT_EQ(game.Grid().totalSumCount, c.accepted ? *engine::ParseBigInteger(c.text) : BigInteger(0));
    EXPECT_EQ(log.lines.size(), c.accepted ? 0u : 1u);
  }
}

TEST(Colouring, PaintsValuesInsideTheSpawnWindowOnly) {
  GameHarness game;
  std::vector<BigInteger> saved = CyclingBoard();
  saved[0] = Pow2(22);  // max 7 + 15: still coloured
  saved[1] = Pow2(23);  // beyond the window: keeps its colour
  game.SaveGame(saved, "0");
  game.Prefs().SetInt(AppConstant::minValuePowCnt, 1);
  game.Prefs().SetInt(AppConstant::maxValePowCount, 7);
  game.Start();
  game.Step();
  GridHolder& grid = game.Grid();
  EXPECT_EQ(grid.tiles[0]->image->color, BlockColors()[22]);
  EXPECT_EQ(grid.tiles[1]->image->color, BlockColors()[0]) << "the template's neutral face stays, never white";
  EXPECT_EQ(grid.tiles[2]->image->color, BlockColors()[3]);

  // Leaves colours for exponents 0 to 2 only, so the 8 in slot 2, exponent 3, has no entry. The
  // tile is first given a different colour, to show that SetTilesColors leaves it alone rather
  // than painting it the same again.
  grid.blockColors = grid.blockColors.first(3);
  grid.tiles[2]->image->color = engine::Color{};
  grid.SetTilesColors();
  EXPECT_EQ(grid.tiles[2]->image->color, engine::Color{}) << "no colour entry for 8: unchanged";
}

TEST(Crown, GoesOnEveryTileOfTheHighestValueFrom256) {
  GameHarness game;
  std::vector<BigInteger> saved(40, BigInteger(2));
  saved[3] = 128;
  game.SaveGame(saved, "0");
  game.Start();
  game.Step();
  GridHolder& grid = game.Grid();
  // With nothing above 128 on the board, the highest value rests at its floor of 250. The first
  // power of two to pass that floor is 256, which is why no tile is crowned yet.
  EXPECT_EQ(grid.highestValue, 250);
  for (Tile* tile : grid.tiles) EXPECT_FALSE(tile->kingSPrite->Enabled());

  grid.tiles[10]->num = 512;
  grid.tiles[20]->num = 512;
  grid.tiles[30]->num = 256;
  // Writing num directly does not move the crown, so KingValue has to search the board again. The
  // 256 passes the floor but loses to the two tiles of 512, and both of those are crowned.
  grid.KingValue();
  EXPECT_EQ(grid.highestValue, 512);
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    bool crowned = x == 10 || x == 20;
    EXPECT_EQ(grid.tiles[x]->kingSPrite->Enabled(), crowned) << x;
    EXPECT_EQ(grid.tiles[x]->kingTileParticle->ActiveSelf(), crowned) << x;
  }
}

TEST(ExponentRegister, TileWritesClearItUnlessAMilestoneHoldsIt) {
  GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step();
  GridHolder& grid = game.Grid();
  // CalculateExponent loads the register and SetNum writes 2 to that power into the tile: "1024"
  // gives 10, and slot 0 becomes 1024. The write then sets the register back to 0, so each further
  // write needs a new load.
  grid.CalculateExponent("1024");
  EXPECT_EQ(grid.checkerPowVal, 10);
  grid.SetNum(0, "");
  EXPECT_EQ(game.TileValue(0), 1024);
  EXPECT_EQ(game.TileLabel(0), "1K");
  EXPECT_EQ(grid.checkerPowVal, 0);

  AppConstant::isBlockValPanelActive = true;
  grid.CalculateExponent("2048");
  grid.SetNum(1, "");
  EXPECT_EQ(grid.checkerPowVal, 11);
  // The flag is static and would outlive this test, and while it is set the register is not
  // cleared by tile writes.
  AppConstant::isBlockValPanelActive = false;

  // A register without an exponent never makes a tile 0: the write is refused.
  grid.CalculateExponent("0");
  EXPECT_EQ(grid.checkerPowVal, INT32_MIN);
  const BigInteger before = game.TileValue(2);
  grid.SetNum(2, "");
  EXPECT_EQ(game.TileValue(2), before);

  // ChangeNum writes one frame later with the register as it is then.
  grid.CalculateExponent("8");
  // The argument 999 never reaches the tile. The register goes from 3 to 12 before the next frame,
  // so the delayed write gives 2^12 = 4096.
  grid.tiles[3]->ChangeNum(BigInteger(999));
  grid.CalculateExponent("4096");
  game.Step();
  EXPECT_EQ(game.TileValue(3), 4096);
}

// Sums that a machine word holds, overflow on the way, or start past it.
TEST(ChainSum, AddsTheSelectedValuesWhereverTheyStand) {
  GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step();
  GridHolder& grid = game.Grid();
  // The sums are 8, then 2^64, then 2^64 + 2, which passes 64 bits at the third value, and last a
  // chain whose first value is already too large for a machine word.
  const std::vector<std::vector<unsigned>> chains = {{1, 1, 2}, {63, 63}, {62, 62, 63, 1}, {70, 62, 63}};
  for (const std::vector<unsigned>& exponents : chains) {
    BigInteger expected = 0;
    for (std::size_t i = 0; i < exponents.size(); ++i) {
      const int slot = 5 + static_cast<int>(i);
      grid.CalculateExponent(engine::ToDecimal(Pow2(exponents[i])));
      grid.SetNum(slot, "");
      // The chain is a list of slot numbers, and SelectedSum reads as many entries as it is told.
      // Four values take slots 5 to 8 and so run over into the next column.
      grid.selectedTempval[i] = slot;
      expected += Pow2(exponents[i]);
    }
    EXPECT_EQ(grid.SelectedSum(static_cast<int>(exponents.size())), expected) << engine::ToDecimal(expected);
  }
}

TEST(UnitCounters, OnlyTheFirstShortFormAfterAMergeCounts) {
  GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step();
  GridHolder& grid = game.Grid();
  // isCheckValue works once: the next conversion clears it, and counts its unit if it has one.
  // That is why 1024 raises the K count and 2048, converted straight after it, does not.
  grid.isCheckValue = true;
  EXPECT_EQ(grid.ConvertLargeNumber("512"), "512");
  EXPECT_FALSE(grid.isCheckValue) << "cleared even when no unit is counted";
  grid.isCheckValue = true;
  EXPECT_EQ(grid.ConvertLargeNumber("1024"), "1K");
  EXPECT_EQ(grid.ConvertLargeNumber("2048"), "2K");
  grid.isCheckValue = true;
  EXPECT_EQ(grid.ConvertLargeNumber("1048576"), "1M");
  EXPECT_EQ(game.Prefs().GetInt("K"), 1);
  EXPECT_EQ(game.Prefs().GetInt("M"), 1);
  grid.isCheckValue = true;
  EXPECT_EQ(grid.ConvertLargeNumber(engine::BigInteger(1048576)), "1M") << "a value at hand counts the same";
  EXPECT_EQ(game.Prefs().GetInt("M"), 2);
  // A drawn tile takes the count too, once.
  game.Prefs().SetInt(AppConstant::isStartFromZero, 1);
  // Equal bounds leave 11 as the only exponent, so both draws give 2048, a value with the unit K.
  // Only the first finds the flag set, which takes the K count from 1 to 2.
  game.Prefs().SetInt(AppConstant::minValuePowCnt, 11);
  game.Prefs().SetInt(AppConstant::maxValePowCount, 11);
  grid.isCheckValue = true;
  grid.GenerateRandomTilesCount();
  grid.GenerateRandomTilesCount();
  EXPECT_EQ(grid.checkerPowVal, 11);
  EXPECT_FALSE(grid.isCheckValue);
  EXPECT_EQ(game.Prefs().GetInt("K"), 2);
}

}  // namespace
}  // namespace tarnvelt

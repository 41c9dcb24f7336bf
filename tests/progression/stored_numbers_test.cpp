/*
 * Checks that numbers read from the preferences are brought into their allowed range, written back
 * and reported, and that sums stop at the ends of a range. The first tests call the stored-number
 * functions on a memory store. The parameterised one puts an extreme value under one key, starts a
 * whole game with it, and plays a merge and a hammer hit. WarningCapture collects the log
 * meanwhile, so each clamp can be matched to its key.
 */
#include "board/stored_numbers.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/log.hpp"
#include "engine/memory_preference_store.hpp"
#include "support/boards.hpp"
#include "support/bot.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;
using test::GameHarness;

// Collects warnings for as long as it lives. The sink holds this object's address and the
// destructor removes it by id, so an instance should stay where it was made and not be copied.
class WarningCapture {
 public:
  WarningCapture()
      : sink_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
          if (level == engine::LogLevel::Warning) lines.emplace_back(message);
        })) {}
  ~WarningCapture() { engine::Log::RemoveSink(sink_); }
  bool Mentions(const std::string& text) const {
    for (const auto& line : lines) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Declared before sink_ so that it is constructed first: the sink is registered while sink_ is
  // initialised and may be called from then on.
  std::vector<std::string> lines;

 private:
  int sink_;
};

TEST(StoredNumbers, SumsSaturateAtTheRangeEnds) {
  engine::MemoryPreferenceStore prefs;
  prefs.SetInt("k", 999'999'990);
  // 999,999,990 + 54 = 1,000,000,044 lies above the coin range, so the sum stops at its maximum.
  EXPECT_EQ(AddStored(prefs, "k", 54, kCoinRange), kCoinRange.max);
  // The amount is 64 bits wide. About -8.6 billion does not fit in 32 bits, so the sum has to be
  // clamped before it is narrowed. The cast comes before the multiplication to keep the test's own
  // arithmetic from overflowing.
  EXPECT_EQ(AddStored(prefs, "k", -std::int64_t{INT_MAX} * 4, kCoinRange), 0);
  prefs.SetInt("c", INT_MAX);
  EXPECT_EQ(AddStored(prefs, "c", 1, kCounterRange), INT_MAX);
  EXPECT_EQ(prefs.GetInt("c"), INT_MAX);
}

TEST(StoredNumbers, ASpawnMinimumAboveTheMaximumIsLoweredToIt) {
  engine::MemoryPreferenceStore prefs;
  prefs.SetInt(AppConstant::minValuePowCnt, 100);
  prefs.SetInt(AppConstant::maxValePowCount, 20);
  WarningCapture log;
  const SpawnRange range = ReadSpawnRange(prefs);
  // The maximum wins: 100 is lowered to 20, leaving a range of one exponent, and the corrected
  // minimum is written back to the store.
  EXPECT_EQ(range.min, 20);
  EXPECT_EQ(range.max, 20);
  EXPECT_EQ(prefs.GetInt(AppConstant::minValuePowCnt), 20);
  // The warning names the key by its stored text, which differs from the name of the constant.
  EXPECT_TRUE(log.Mentions("minValueOfPowerCount"));
}

// One key with the value put under it. When read equals stored, the value was already in range and
// no warning may appear.
struct Extreme {
  const char* name;
  std::string_view key;
  std::int32_t stored;
  // The value the game reads at once, and the range it must stay within in play.
  std::int32_t read;
  StoredRange range;
};

void PrintTo(const Extreme& c, std::ostream* out) {
  *out << c.name << ": " << c.key << " stored " << c.stored << ", read " << c.read << ", kept in " << c.range.min << ".."
       << c.range.max;
}

class StoredExtremes : public ::testing::TestWithParam<Extreme> {};

// Accepts powers of two from 2 up to the largest tile. The value 1 is 2^0 and is refused, and the
// exponent is looked at only when there is one.
bool IsTile(const BigInteger& value) {
  std::optional<long> exponent = engine::PowerOfTwoExponent(value);
  return exponent && *exponent >= 1 && *exponent <= kLargestTileExponent;
}

// A saved game with one key at an extreme plays a merge that starts a lowest-tile removal
// (raising the headroom, the spawn range, the coins and the prices), spawns new tiles, and
// a hammer that is charged: clamped at once with a warning, never past its range, never a
// tile that is not a power of two. Under UBSan an overflow anywhere here fails the suite.
TEST_P(StoredExtremes, AreClampedWithAWarningAndTheGameStaysSound) {
  const Extreme& e = GetParam();
  GameHarness game;
  // Column 0: two 1024s whose merge reaches 2048, the first removal's trigger.
  game.SaveGame(test::ColumnsBoard({{1024, 1024, 2, 4, 2, 8, 2, 16}}), "0");
  engine::PreferenceStore& prefs = game.Prefs();
  prefs.SetInt(AppConstant::tempSumValue, 2);
  prefs.SetInt(AppConstant::gameCoinsCount, 300);
  prefs.SetInt(AppConstant::smashValue, 100);
  prefs.SetInt(AppConstant::swipeValue, 100);
  // Written after the ordinary values, as the key under test may be one of them and would
  // otherwise be overwritten.
  prefs.SetInt(e.key, e.stored);
  const bool outOfRange = e.read != e.stored;

  // Has to exist before Start, because some keys are clamped while the game starts.
  WarningCapture log;
  game.Start();
  game.Step(20);
  GridHolder& grid = game.Grid();
  ReadStored(prefs, e.key, e.range);  // whichever the start-up did not read yet
  EXPECT_EQ(prefs.GetInt(e.key), e.read);
  // The quotes are part of the search, so that a short key such as K does not match a letter
  // inside another message.
  EXPECT_EQ(log.Mentions("'" + std::string(e.key) + "'"), outOfRange);

  game.Drag({0, 1});
  game.StepSeconds(1.0);
  // The merge opens the removal panel, which would keep the hammer's tap from the board.
  test::DismissPanels(game);
  game.StepSeconds(3.0);
  // Arms the hammer without going through the offer, so the charge is tried even when the purse
  // holds less than the price; the balance must still not fall below 0.
  grid.UseHamerPower();
  game.Tap(12);
  game.StepSeconds(2.5);

  // Play may change the key itself, as the merge raises coins, prices and exponents. So its range
  // is checked here, not a fixed value.
  const std::int32_t now = prefs.GetInt(e.key);
  EXPECT_GE(now, e.range.min);
  EXPECT_LE(now, e.range.max);
  EXPECT_GE(prefs.GetInt(AppConstant::gameCoinsCount), 0);
  // Holds across two keys, so it is checked apart from the single range: a minimum above the
  // maximum would leave no exponent to spawn.
  EXPECT_LE(prefs.GetInt(AppConstant::minValuePowCnt), prefs.GetInt(AppConstant::maxValePowCount));
  for (int x = 0; x < GridHolder::kTileCount; ++x) EXPECT_TRUE(IsTile(game.TileValue(x))) << x << ": " << game.TileValue(x);
}

constexpr std::int32_t kCap = kCoinRange.max;

// CoinsZero, CoinsAtTheCap and UnitCounterMax lie inside their ranges and must pass without a
// warning. The two spawn minimums above the maximum, 100 and INT_MAX, come down to 7, the maximum
// in force when none is stored here, not to the top of kSpawnExponentRange. Prices start at 1, so
// a stored 0 is raised.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredExtremes,
    ::testing::Values(
        Extreme{"CoinsMin", AppConstant::gameCoinsCount, INT_MIN, 0, kCoinRange},
        Extreme{"CoinsMinusOne", AppConstant::gameCoinsCount, -1, 0, kCoinRange},
        Extreme{"CoinsZero", AppConstant::gameCoinsCount, 0, 0, kCoinRange},
        Extreme{"CoinsAtTheCap", AppConstant::gameCoinsCount, kCap, kCap, kCoinRange},
        Extreme{"CoinsMax", AppConstant::gameCoinsCount, INT_MAX, kCap, kCoinRange},
        Extreme{"SmashMin", AppConstant::smashValue, INT_MIN, 1, kPriceRange},
        Extreme{"SmashMinusOne", AppConstant::smashValue, -1, 1, kPriceRange},
        Extreme{"SmashZero", AppConstant::smashValue, 0, 1, kPriceRange},
        Extreme{"SmashMax", AppConstant::smashValue, INT_MAX, kCap, kPriceRange},
        Extreme{"SwipeMin", AppConstant::swipeValue, INT_MIN, 1, kPriceRange},
        Extreme{"SwipeMax", AppConstant::swipeValue, INT_MAX, kCap, kPriceRange},
        Extreme{"SpawnMinMin", AppConstant::minValuePowCnt, INT_MIN, 1, kSpawnExponentRange},
        Extreme{"SpawnMinZero", AppConstant::minValuePowCnt, 0, 1, kSpawnExponentRange},
        Extreme{"SpawnMinAboveMax", AppConstant::minValuePowCnt, 100, 7, kSpawnExponentRange},
        Extreme{"SpawnMinMax", AppConstant::minValuePowCnt, INT_MAX, 7, kSpawnExponentRange},
        Extreme{"SpawnMaxMin", AppConstant::maxValePowCount, INT_MIN, 1, kSpawnExponentRange},
        Extreme{"SpawnMaxMinusOne", AppConstant::maxValePowCount, -1, 1, kSpawnExponentRange},
        Extreme{"SpawnMaxBeyondTheLargestTile", AppConstant::maxValePowCount, 2000, kLargestTileExponent,
                kSpawnExponentRange},
        Extreme{"SpawnMaxMax", AppConstant::maxValePowCount, INT_MAX, kLargestTileExponent, kSpawnExponentRange},
        Extreme{"HeadroomMin", AppConstant::tempSumValue, INT_MIN, 0, kHeadroomRange},
        Extreme{"HeadroomMinusOne", AppConstant::tempSumValue, -1, 0, kHeadroomRange},
        Extreme{"HeadroomMax", AppConstant::tempSumValue, INT_MAX, kHeadroomRange.max, kHeadroomRange},
        Extreme{"ArmedMin", AppConstant::tempKingValue, INT_MIN, 0, kArmedExponentRange},
        Extreme{"ArmedMax", AppConstant::tempKingValue, INT_MAX, kLargestTileExponent, kArmedExponentRange},
        Extreme{"HighestBlockCounterMin", "tempUiPanelCount11", INT_MIN, 0, kCounterRange},
        Extreme{"UnitCounterMax", "K", INT_MAX, INT_MAX, kCounterRange},
        Extreme{"UnitCounterMinusOne", "K", -1, 0, kCounterRange}),
    [](const ::testing::TestParamInfo<Extreme>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnvelt

/*
 * Checks how numbers become short labels and how values turn into exponents and back. Tiles and
 * scores share one suffix table but shorten differently: tiles cut off the rest after dividing by
 * 1000, while scores keep up to four digits and round. Expected values come from the simple power
 * helpers below, so the boundaries do not depend on the code under test. The last test covers the
 * counters, which are stored under the suffix text itself.
 */
#include "board/number_names.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/memory_preference_store.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;

// Hides the function of the same name in tarnvelt inside this file, so the tested one has to be
// called as tarnvelt::PowerOfTwo.
BigInteger PowerOfTwo(unsigned long exponent) { return BigInteger(1) << exponent; }

BigInteger PowerOfThousand(unsigned long exponent) {
  BigInteger value = 1;
  for (unsigned long i = 0; i < exponent; ++i) value *= 1000;
  return value;
}

const std::string kInfinity = "\xE2\x88\x9E";

// Appending sidesteps a false -Wrestrict that g++ 12 raises on chained string concatenation.
std::string Label(std::string_view digits, std::string_view unit) {
  std::string label(digits);
  label.append(unit);
  return label;
}

// The text must be a valid number, since the parse result is dereferenced unchecked.
BigInteger Parse(const char* text) { return *engine::ParseBigInteger(text); }

TEST(UnitsTest, HoldsTheSuffixesInOrder) {
  const auto& units = Units();
  // One plain unit, then K, M and B, three runs of 26 letters and the infinity sign: 1 + 3 + 78 +
  // 1 = 83.
  ASSERT_EQ(units.size(), 83u);
  EXPECT_EQ(units[0], "");
  EXPECT_EQ(units[1], "K");
  EXPECT_EQ(units[2], "M");
  EXPECT_EQ(units[3], "B");
  EXPECT_EQ(units[4], "a");
  EXPECT_EQ(units[29], "z");
  EXPECT_EQ(units[30], "aa");
  EXPECT_EQ(units[55], "az");
  EXPECT_EQ(units[56], "ba");
  EXPECT_EQ(units[81], "bz");
  EXPECT_EQ(units[82], "\xE2\x88\x9E");
  // CountUnit uses the suffix as its key, so two equal suffixes would share one counter.
  const std::set<std::string_view> distinct(units.begin(), units.end());
  EXPECT_EQ(distinct.size(), units.size());
}

struct ShortFormCase {
  BigInteger value;
  std::string label;
};

// Digits are cut, never rounded: 999999 stays 999K. The last case is divided 82 times, which
// leaves 12345 * 1000^8, hence the 24 zeros.
TEST(TileShortFormTest, TruncatesToThreeDigitsAndSuffix) {
  const ShortFormCase cases[] = {
      {2, "2"},
      {512, "512"},
      {999, "999"},
      {1000, "1K"},
      {1024, "1K"},
      {65536, "65K"},
      {PowerOfTwo(17), "131K"},
      {999999, "999K"},
      {1000000, "1M"},
      {PowerOfTwo(20), "1M"},
      {PowerOfTwo(30), "1B"},
      {PowerOfTwo(39), "549B"},
      {PowerOfTwo(40), "1a"},
      {PowerOfTwo(50), "1b"},
      // Either side of a machine word, where the division changes its path.
      {PowerOfTwo(64) - 1, "18c"},
      {PowerOfTwo(64), "18c"},
      {PowerOfThousand(7) - 1, "999c"},
      {PowerOfTwo(100), "1g"},
      {PowerOfTwo(808), "1bz"},
      {PowerOfTwo(817), "873bz"},
      {PowerOfTwo(818), "1\xE2\x88\x9E"},
      {PowerOfThousand(82) - 1, "999bz"},
      // Past the last suffix the division stops, so every remaining digit stays.
      {PowerOfThousand(90) * 12345, Label("12345" "000000000000000000000000", kInfinity)},
  };
  for (const auto& c : cases) {
    const TileShortForm form = TileShortFormOf(c.value);
    EXPECT_EQ(form.text, c.label) << engine::ToDecimal(c.value);
  }
}

TEST(TileShortFormTest, FirstPowerOfTwoWithEachSuffixIsTheFirstAtLeastItsFactor) {
  // The exponent is not reset between suffixes. For K it climbs past 2^9 = 512 and stops at 2^10 =
  // 1024, and the search for M goes on from there.
  unsigned long exponent = 1;
  for (int k = 1; k < kUnitCount; ++k) {
    while (PowerOfTwo(exponent) < PowerOfThousand(k)) {
      EXPECT_LT(TileShortFormOf(PowerOfTwo(exponent)).unitIndex, k) << "2^" << exponent;
      ++exponent;
    }
    const TileShortForm form = TileShortFormOf(PowerOfTwo(exponent));
    EXPECT_EQ(form.unitIndex, k) << "2^" << exponent;
    EXPECT_EQ(form.text.substr(form.text.size() - Units()[k].size()), Units()[k]);
  }
  EXPECT_EQ(exponent, 818u);
}

TEST(TileShortFormTest, UnitChangesExactlyAtEachPowerOfThousand) {
  // Both sides of every boundary, including the ones past the last suffix.
  for (unsigned long k = 1; k <= 90; ++k) {
    // The index stops at 82. For k above 82 even the value just below the boundary has the last
    // suffix, so only boundaries up to 82 change the unit.
    const int expected = k < 82 ? static_cast<int>(k) : 82;
    const BigInteger boundary = PowerOfThousand(k);
    const TileShortForm at = TileShortFormOf(boundary);
    const TileShortForm below = TileShortFormOf(boundary - 1);
    EXPECT_EQ(at.unitIndex, expected) << "1000^" << k;
    EXPECT_EQ(below.unitIndex, k <= 82 ? expected - 1 : 82) << "1000^" << k << " - 1";
    if (k <= 82) {
      EXPECT_EQ(at.text, Label("1", Units()[expected]));
      EXPECT_EQ(below.text, Label("999", Units()[expected - 1]));
    }
  }
}

// A score is divided while it is at least 10000, and rounded only afterwards. So 999500 becomes
// 999.5 and prints as 1000K, and 9999500 becomes 9999.5 and prints as 10000K rather than 10M.
TEST(ScoreShortFormTest, RoundsToFourDigitsAndSuffix) {
  const ShortFormCase cases[] = {
      {0, "0"},
      {9999, "9999"},
      {10000, "10K"},
      {12345, "12K"},
      {99999, "100K"},
      {999499, "999K"},
      {999500, "1000K"},
      {1234567, "1235K"},
      {9999500, "10000K"},
      {12345678, "12M"},
      {PowerOfThousand(81) * 9999, "9999bz"},
      {PowerOfThousand(81) * 12345, "12\xE2\x88\x9E"},
      // Past the double range the score cannot be divided down; play never gets there.
      {PowerOfTwo(1024), "\xE2\x88\x9E"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScoreShortFormOf(c.value), c.label) << engine::ToDecimal(c.value);
  }
}

TEST(ScoreShortFormTest, PrintsAllDigitsWithTheLastSuffix) {
  // 2^1023 / 1000^82 is about 9e61: printed in full, never in exponent form.
  const std::string label = ScoreShortFormOf(PowerOfTwo(1023));
  // Guards the subtraction below, which would wrap around if the label were shorter than the
  // suffix.
  ASSERT_GT(label.size(), kInfinity.size());
  const std::string digits = label.substr(0, label.size() - kInfinity.size());
  EXPECT_EQ(label.substr(digits.size()), kInfinity);
  EXPECT_EQ(digits.size(), 62u);
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << label;
}

TEST(PowerOfTwoTest, IsTwoToTheExponentEitherSideOfAMachineWord) {
  for (std::int32_t e : {0, 1, 31, 32, 62, 63, 64, 65, 1023}) {
    EXPECT_EQ(tarnvelt::PowerOfTwo(e), PowerOfTwo(static_cast<unsigned long>(e))) << "2^" << e;
  }
  // A negative exponent gives 0, which is not a valid tile value.
  EXPECT_EQ(tarnvelt::PowerOfTwo(-1), 0);
}

// The result is truncated, so a logarithm only slightly below k would give k - 1; that is why each
// exponent is tried.
TEST(ExponentOfTest, IsExactForEveryPowerOfTwoInRange) {
  EXPECT_EQ(ExponentOf(1), 0);
  for (unsigned long k = 1; k <= 1023; ++k) {
    EXPECT_EQ(ExponentOf(PowerOfTwo(k)), static_cast<std::int32_t>(k)) << "2^" << k;
  }
}

TEST(ExponentOfTest, TruncatesBetweenPowers) {
  EXPECT_EQ(ExponentOf(3), 1);
  // 1023 is one short of 2^10, and 1000000 lies between 2^19 = 524288 and 2^20.
  EXPECT_EQ(ExponentOf(1023), 9);
  EXPECT_EQ(ExponentOf(Parse("1000000")), 19);
}

TEST(ExponentOfTest, ValuesWithoutAFiniteLogarithmGiveTheMinimum) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(ExponentOf(0), kMin);
  // 2^1024 is the first power of two beyond the finite range of a double.
  EXPECT_EQ(ExponentOf(PowerOfTwo(1024)), kMin);
  EXPECT_EQ(ExponentOf(PowerOfTwo(2000)), kMin);
  EXPECT_EQ(ExponentOf(-8), kMin);
}

TEST(CountUnitTest, CountsUnderTheSuffixTextAndSkipsThePlainUnit) {
  engine::MemoryPreferenceStore prefs;
  CountUnit(prefs, 0);
  // Unit 0 has an empty suffix, and counting it must not create an entry at all.
  EXPECT_TRUE(prefs.Entries().empty());

  CountUnit(prefs, TileShortFormOf(1024).unitIndex);
  CountUnit(prefs, 1);
  CountUnit(prefs, TileShortFormOf(PowerOfTwo(20)).unitIndex);
  EXPECT_EQ(prefs.GetInt("K"), 2);
  EXPECT_EQ(prefs.GetInt("M"), 1);
  EXPECT_EQ(prefs.Entries().size(), 2u);

  CountUnit(prefs, 82);
  EXPECT_EQ(prefs.GetInt("\xE2\x88\x9E"), 1);
}

}  // namespace
}  // namespace tarnvelt

#include "board/number_names.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "board/stored_numbers.hpp"

namespace tarnvelt {

namespace {

constexpr int kLastUnit = kUnitCount - 1;
constexpr std::int32_t kNoExponent = std::numeric_limits<std::int32_t>::min();

std::array<std::string_view, kUnitCount> BuildUnits() {
  // The letter suffixes are slices of one static text, so the views stay valid for good.
  static constexpr std::string_view kSingles = "abcdefghijklmnopqrstuvwxyz";
  static constexpr std::string_view kPairs =
      "aaabacadaeafagahaiajakalamanaoapaqarasatauavawaxayaz"
      "babbbcbdbebfbgbhbibjbkblbmbnbobpbqbrbsbtbubvbwbxbybz";
  std::array<std::string_view, kUnitCount> units{};
  units[0] = "";
  units[1] = "K";
  units[2] = "M";
  units[3] = "B";
  for (int i = 0; i < 26; ++i) units[4 + i] = kSingles.substr(i, 1);
  for (int i = 0; i < 52; ++i) units[30 + i] = kPairs.substr(2 * i, 2);
  units[kLastUnit] = "\u221E";
  return units;
}

// 1000^k for k = 0..82, so a tile label needs one division instead of up to 82.
const std::vector<engine::BigInteger>& PowersOfThousand() {
  static const std::vector<engine::BigInteger> powers = [] {
    std::vector<engine::BigInteger> result(kUnitCount);
    result[0] = 1;
    for (int k = 1; k < kUnitCount; ++k) result[k] = result[k - 1] * 1000;
    return result;
  }();
  return powers;
}

}  // namespace

const std::array<std::string_view, kUnitCount>& Units() {
  static const std::array<std::string_view, kUnitCount> units = BuildUnits();
  return units;
}

std::int32_t ExponentOf(const engine::BigInteger& n) {
  const double value = engine::ToDouble(n);
  // log of 0 is -inf, of inf is +inf, of a negative value NaN: none fits the register, and
  // casting them to an integer would be undefined.
  if (!(value > 0.0) || std::isinf(value)) return kNoExponent;
  // A power of two must come out exact; the log quotient does on glibc, but another libm
  // may land a hair below the integer and truncate one short.
  int binaryExponent = 0;
  if (std::frexp(value, &binaryExponent) == 0.5) return binaryExponent - 1;
  return static_cast<std::int32_t>(std::trunc(std::log(value) / std::log(2.0)));
}

TileShortForm TileShortFormOf(const engine::BigInteger& n) {
  // The same in a machine word, where every tile of a game in play is: each label written
  // goes through here.
  if (const std::optional<std::uint64_t> word = engine::ToWord(n)) {
    std::uint64_t power = 1;
    int k = 0;
    while (*word / 1000 >= power) {
      power *= 1000;
      ++k;
    }
    char digits[24];
    std::string text(digits, std::to_chars(digits, digits + sizeof digits, *word / power).ptr);
    text += Units()[k];
    return {std::move(text), k};
  }
  // Dividing by 1000 k times, each rounded toward zero, equals one division by 1000^k, where
  // k is the largest with 1000^k <= n (at most the last suffix); values below 1000 keep k = 0.
  const auto& powers = PowersOfThousand();
  const auto above = std::upper_bound(powers.begin() + 1, powers.end(), n,
                                      [](const engine::BigInteger& value,
                                         const engine::BigInteger& power) { return value < power; });
  const int k = static_cast<int>(above - powers.begin()) - 1;
  if (k == 0) return {engine::ToDecimal(n), 0};
  const engine::BigInteger quotient = n / powers[k];
  std::string text = engine::ToDecimal(quotient);
  text += Units()[k];
  return {std::move(text), k};
}

std::string ScoreShortFormOf(const engine::BigInteger& n) {
  double a = engine::ToDouble(n);
  if (std::isinf(a)) return std::string(Units()[kLastUnit]);
  int k = 0;
  while (a >= 10000.0 && k < kLastUnit) {
    ++k;
    a /= 1000.0;
  }
  a = std::round(a);
  // "%.0f" prints every integer digit of the double (no exponent form), which matters only
  // for the last suffix where the digits are unbounded; a whole number in a machine word
  // prints the same digits far faster (the score label changes in every step of a count-up).
  char digits[400];
  if (a >= 0.0 && a < 1e18) {
    *std::to_chars(digits, digits + sizeof digits - 1, static_cast<long long>(a)).ptr = '\0';
  } else {
    std::snprintf(digits, sizeof digits, "%.0f", a);
  }
  std::string text = digits;
  text += Units()[k];
  return text;
}

void CountUnit(engine::PreferenceStore& prefs, int unitIndex) {
  if (unitIndex < 1 || unitIndex > kLastUnit) return;
  AddStored(prefs, Units()[unitIndex], 1, kCounterRange);
}

engine::BigInteger PowerOfTwo(std::int32_t e) {
  if (e < 0) return 0;
  // One that fits a word is made from it, without a shift of a temporary.
  if (e < std::numeric_limits<unsigned long>::digits) return engine::BigInteger(1UL << e);
  // A shift by an unsigned long works with either big integer library.
  return engine::BigInteger(1) << static_cast<unsigned long>(e);
}

}  // namespace tarnvelt

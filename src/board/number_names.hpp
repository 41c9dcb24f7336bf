#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/big_integer.hpp"
#include "engine/preference_store.hpp"

namespace tarnvelt {

// Tile values and scores outgrow every fixed-width integer, so the screen shows them as a few
// digits followed by a unit suffix; suffix k stands for a factor of 1000^k.
inline constexpr int kUnitCount = 83;

// "", "K", "M", "B", "a".."z", "aa".."az", "ba".."bz", "∞". The last one also covers
// everything beyond it.
const std::array<std::string_view, kUnitCount>& Units();

// The value for the shared exponent register: the base-2 logarithm of the nearest double,
// truncated toward zero. 0, negative values and values of 2^1024 or more (past the double
// range) give INT32_MIN.
std::int32_t ExponentOf(const engine::BigInteger& n);

// 2^e, exact for every e >= 0; 0 for negative e (the register's "no value").
engine::BigInteger PowerOfTwo(std::int32_t e);

struct TileShortForm {
  std::string text;
  int unitIndex;
};

// Tile label: whole-number division by 1000 while at least 1000 (up to the last suffix), so
// one to three digits that never round up, or every remaining digit with "∞".
TileShortForm TileShortFormOf(const engine::BigInteger& n);

// Score label: divides a double by 1000 while at least 10000, then rounds half away from zero,
// so up to four digits (five after rounding up). A value past the double range, which play
// never reaches, gives "∞" alone.
std::string ScoreShortFormOf(const engine::BigInteger& n);

// Records that a merge reached unit `unitIndex`: the counter's key is the suffix text itself.
// Index 0 (no suffix) has no counter.
void CountUnit(engine::PreferenceStore& prefs, int unitIndex);

}  // namespace tarnvelt

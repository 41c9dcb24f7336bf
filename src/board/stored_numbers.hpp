#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/preference_store.hpp"

namespace tarnvelt {

// The stored integers the game does arithmetic with, and the range each may hold. A value
// outside its range (an edited or damaged store) is clamped when read, with a warning, and
// every sum saturates at the range's ends, so no game arithmetic can overflow.
struct StoredRange {
  std::int32_t min;
  std::int32_t max;
};

// The largest tile: merges whose sum passes it still give this tile, so every tile value
// travels exactly through the exponent register and the saved board.
inline constexpr std::int32_t kLargestTileExponent = 1023;

inline constexpr StoredRange kCoinRange{0, 1'000'000'000};
inline constexpr StoredRange kPriceRange{1, 1'000'000'000};
// Spawn exponents: min and max (max excluded unless equal to min), with min <= max.
inline constexpr StoredRange kSpawnExponentRange{1, kLargestTileExponent};
// The removal trigger's headroom: 2 per removal, and no more removals than exponents.
inline constexpr StoredRange kHeadroomRange{0, 2 * (kLargestTileExponent + 1)};
// An exponent that armed a removal (0: none).
inline constexpr StoredRange kArmedExponentRange{0, kLargestTileExponent};
// Unit counters and highest-block counters.
inline constexpr StoredRange kCounterRange{0, std::numeric_limits<std::int32_t>::max()};

// The key's stored value, clamped into `range`. A value outside it is logged and replaced
// by the clamped one in the store, so the warning comes once.
std::int32_t ReadStored(engine::PreferenceStore& prefs, std::string_view key, StoredRange range);

// Adds `amount` to the key's (clamped) value, saturating at the range's ends; returns the sum.
std::int32_t AddStored(engine::PreferenceStore& prefs, std::string_view key, std::int64_t amount,
                       StoredRange range);

// The spawn range as stored, clamped, with min no greater than max.
struct SpawnRange {
  std::int32_t min;
  std::int32_t max;
};
SpawnRange ReadSpawnRange(engine::PreferenceStore& prefs);

}  // namespace tarnvelt

// Any decimal text through the number names: the short forms never fail, and every power of
// two up to the largest tile comes back through the exponent register unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/board_rules.hpp"
#include "board/number_names.hpp"
#include "board/stored_numbers.hpp"
#include "engine/big_integer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<engine::BigInteger> value = engine::ParseBigInteger(text);
  if (!value) return 0;
  const tarnvelt::TileShortForm tile = tarnvelt::TileShortFormOf(*value);
  if (tile.text.empty() || tile.unitIndex < 0 || tile.unitIndex >= tarnvelt::kUnitCount) std::abort();
  if (tarnvelt::ScoreShortFormOf(*value).empty()) std::abort();
  const std::int32_t exponent = tarnvelt::ExponentOf(*value);
  if (exponent >= 0 && exponent <= tarnvelt::kLargestTileExponent &&
      tarnvelt::ExponentOf(tarnvelt::PowerOfTwo(exponent)) != exponent) {
    std::abort();
  }
  if (*value >= 0) {
    const engine::BigInteger merged = tarnvelt::rules::MergeResult(*value);
    const std::optional<long> power = engine::PowerOfTwoExponent(merged);
    if (!power || *power < 1 || *power > tarnvelt::kLargestTileExponent) std::abort();
  }
  return 0;
}

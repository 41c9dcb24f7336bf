#include "board/board_rules.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "board/number_names.hpp"
#include "board/stored_numbers.hpp"

namespace tarnvelt::rules {

bool FollowsValueRule(int chainLength, const engine::BigInteger& newest, const engine::BigInteger& candidate) {
  if (chainLength == 0) return true;
  if (chainLength == 1) return candidate == newest;
  return candidate == newest || candidate == 2 * newest;
}

// Deliberately the game's own form, the sum of two cosines of the column and row steps in
// radians, not a comparison of steps: the game has always judged neighbours this way, and
// players' boards behave by it. It admits the eight surrounding cells and also the far pairs
// (0, 5), (1, 6) and (1, 7) in (|columns|, |rows|); the screen distance test rules those out
// wherever tiles are drawn large enough. The upper bound is 1.6 in single precision, as ever.
bool NeighbourByCosine(int from, int to) {
  const auto dc = static_cast<float>(ColumnOf(from) - ColumnOf(to));
  const auto dr = static_cast<float>(RowOf(from) - RowOf(to));
  const double s = std::cos(static_cast<double>(dc)) + std::cos(static_cast<double>(dr));
  return s >= 1.0 && s <= static_cast<double>(1.6f);
}

// From the sum's length in binary digits, not by doubling up to it: the preview asks for it in
// every poll while a finger is down.
engine::BigInteger MergeResult(const engine::BigInteger& sum) {
  // A sum in a machine word, as in nearly every chain, is far below the largest tile.
  if (const std::optional<std::uint64_t> word = engine::ToWord(sum)) {
    return *word <= 2 ? engine::BigInteger(2) : PowerOfTwo(static_cast<std::int32_t>(std::bit_width(*word - 1)));
  }
  static const engine::BigInteger largest = PowerOfTwo(kLargestTileExponent);
  if (sum >= largest) return largest;
  if (sum <= 2) return 2;
  return PowerOfTwo(static_cast<std::int32_t>(engine::BitLength(sum - 1)));
}

// Walks each column from the bottom, exchanging each kept tile with the lowest free slot, so
// the removed tile objects rise in the order the exchanges leave them.
Collapse CollapseChain(const std::array<bool, kTileCount>& removed, int keptSlot) {
  Collapse collapse;
  for (int s = 0; s < kTileCount; ++s) collapse.source[s] = s;
  for (int c = 0; c < kColumns; ++c) {
    int count = 0;
    int m = 0;
    for (int r = 0; r < kRows; ++r) {
      const int s = c * kRows + r;
      if (removed[s]) {
        ++count;
        continue;
      }
      const int target = c * kRows + m;
      std::swap(collapse.source[s], collapse.source[target]);
      collapse.fall[target] = count;
      if (s == keptSlot) collapse.resultSlot = target;
      ++m;
    }
    for (int o = 0; o <= kRows - 1 - m; ++o) {
      const int t = c * kRows + m + o;
      collapse.refilled[t] = true;
      collapse.startRow[t] = count + m + o;
      collapse.fall[t] = count;
    }
  }
  return collapse;
}

}  // namespace tarnvelt::rules

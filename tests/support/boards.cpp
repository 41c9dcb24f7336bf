/*
 * Builds tile values for tests, either a whole board listed column by column or a single power of
 * two.
 */
#include "support/boards.hpp"

namespace tarnvelt::test {

std::vector<engine::BigInteger> ColumnsBoard(const std::vector<std::vector<int>>& columns) {
  std::vector<engine::BigInteger> values;
  for (std::size_t c = 0; c < 5; ++c) {
    for (std::size_t r = 0; r < 8; ++r) {
      if (c < columns.size()) {
        // A given column needs all 8 values, since the index is unchecked.
        values.emplace_back(columns[c][r]);
      } else {
        values.emplace_back(r % 2 ? 4 : 8);
      }
    }
  }
  return values;
}

engine::BigInteger Pow2(unsigned exponent) {
  engine::BigInteger value = 1;
  value <<= exponent;
  return value;
}

}  // namespace tarnvelt::test

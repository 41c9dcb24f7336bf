#pragma once

#include <vector>

#include "engine/big_integer.hpp"

namespace tarnvelt::test {

// A board from columns of 8 values (bottom first); the columns not given alternate 4 and 8
// in rows, so they hold no equal neighbours of their own.
std::vector<engine::BigInteger> ColumnsBoard(const std::vector<std::vector<int>>& columns);

engine::BigInteger Pow2(unsigned exponent);

}  // namespace tarnvelt::test

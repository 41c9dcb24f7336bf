#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tarnvelt {

// Nearest rank: the smallest value with at least p % of the values at or below it (p in
// 1..100); the values must not be empty.
template <class T>
T Percentile(std::vector<T> values, int p) {
  std::sort(values.begin(), values.end());
  const std::size_t rank = (values.size() * static_cast<std::size_t>(p) + 99) / 100;
  return values[std::max<std::size_t>(rank, 1) - 1];
}

}  // namespace tarnvelt

#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::Random;

// The mapping written out: an output of the raw generator, reduced modulo the span (no output
// this test meets falls below 2^64 mod span, where it would be drawn again).
TEST(Random, RangeIsTheRawOutputModuloTheSpan) {
  Random random(7);
  std::mt19937_64 raw(7);
  for (int i = 0; i < 1000; ++i) {
    const int min = -50 + i % 7;
    const int max = min + 1 + i % 1000;
    const auto span = static_cast<std::uint64_t>(max - min);
    EXPECT_EQ(random.Range(min, max), min + static_cast<int>(raw() % span)) << i;
  }
}

// The same numbers with every standard library: the clang build with libc++ runs this too.
TEST(Random, ASeedDealsTheSameNumbersEverywhere) {
  Random random(7);
  std::vector<int> dealt;
  for (int i = 0; i < 12; ++i) dealt.push_back(random.Range(1, 8));
  EXPECT_EQ(dealt, (std::vector<int>{2, 5, 2, 3, 6, 2, 1, 5, 6, 2, 7, 4}));
  Random values(11);
  EXPECT_EQ(values.Value() * 16777216.0f, 2780204.0f);
}

TEST(Random, RangeCoversItsSpanEvenlyAndNeverItsEnd) {
  Random random(3);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) {
    const int v = random.Range(1, 7);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 7);
    ++counts[static_cast<std::size_t>(v - 1)];
  }
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

TEST(Random, EmptyAndWholeRanges) {
  Random random(5);
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(9, 2), 9);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 64; ++i) {
    const int v = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative = negative || v < 0;
    positive = positive || v > 0;
  }
  EXPECT_TRUE(negative && positive) << "the whole span of int is reached without overflow";
}

TEST(Random, ValueIsOnTheGridBelowOne) {
  Random random(9);
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    const float scaled = v * 16777216.0f;
    ASSERT_EQ(scaled, std::floor(scaled)) << "a multiple of 2^-24";
    sum += static_cast<double>(v);
  }
  EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "engine/time.hpp"

namespace engine {
namespace {

// Ticks round half away from zero exactly as the library does, at the halves, just beside
// them, at the ends of a double's fraction and at the lengths the game uses.
TEST(TimeTest, ToTicksRoundsAsLlround) {
  const double half = 0.5 / static_cast<double>(kTicksPerSecond);
  const double cases[] = {0.0,
                          -0.0,
                          half,
                          -half,
                          3.0 * half,
                          -3.0 * half,
                          std::nextafter(half, 0.0),
                          std::nextafter(half, 1.0),
                          std::nextafter(-half, 0.0),
                          std::nextafter(-half, -1.0),
                          std::nextafter(0.5, 0.0),
                          0.001,
                          0.01,
                          static_cast<double>(0.1f),
                          static_cast<double>(0.1f - 0.03f - 0.03f - 0.03f),
                          0.35,
                          1.2,
                          -0.25,
                          1.0 / 60.0,
                          1e9 + 0.3,
                          std::ldexp(1.0, 52) / static_cast<double>(kTicksPerSecond),
                          std::ldexp(1.0, 60) / static_cast<double>(kTicksPerSecond)};
  for (double seconds : cases) {
    EXPECT_EQ(ToTicks(seconds), std::llround(seconds * static_cast<double>(kTicksPerSecond))) << seconds;
  }
}

}  // namespace
}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// Game time counts integer ticks so that deadlines compare exactly: 600000 ticks a second
// make 1/60 s, 0.01 s and 0.001 s all whole numbers of ticks.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 600000;
inline constexpr Ticks kTicksPerFrame60 = kTicksPerSecond / 60;

// Rounds half away from zero, as std::llround does, without a library call: every tween,
// wait and clip frame converts. The part after the point is exact in a double.
inline Ticks ToTicks(double seconds) {
  const double ticks = seconds * static_cast<double>(kTicksPerSecond);
  const auto whole = static_cast<Ticks>(ticks);
  const double rest = ticks - static_cast<double>(whole);
  return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}
inline double ToSeconds(Ticks ticks) {
  return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

}  // namespace engine

#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Game time counts integer ticks so that deadlines compare exactly: 600000 ticks a second
// make 1/60 s, 0.01 s and 0.001 s all whole numbers of ticks.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 600000;
inline constexpr Ticks kTicksPerFrame60 = kTicksPerSecond / 60;

inline Ticks ToTicks(double seconds) {
  return static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}
inline double ToSeconds(Ticks ticks) {
  return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

}  // namespace engine

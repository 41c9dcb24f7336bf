/*
 * Seeds generators and maps their raw 64-bit outputs to integers and floats.
 */
#include "engine/random.hpp"

namespace engine {

namespace {
std::uint64_t PlatformSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
}  // namespace

// With global seed 100, the first three generators get 100, 101 and 102.
Random::Random() : engine_(globalSeed_ ? *globalSeed_ + created_++ : PlatformSeed()) {}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, because the difference can overflow an int: the widest range gives
  // 4294967295.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // 2^64 mod span, computed in 64 bits: (2^64 - span) mod span.
  const std::uint64_t refused = (0 - span) % span;
  // With span 10, outputs 0 to 5 are drawn again.
  std::uint64_t x = engine_();
  while (x < refused) x = engine_();
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x % span));
}

float Random::Value() {
  constexpr float kGrid = 1.0f / 16777216.0f;  // 2^-24
  return static_cast<float>(engine_() >> 40) * kGrid;
}

void Random::SetGlobalSeed(std::optional<std::uint64_t> seed) {
  globalSeed_ = seed;
  // Restarting the count lets the same seed reproduce the same series of generators.
  created_ = 0;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace engine {

// A pseudo-random generator drawing uniform integers in half-open ranges. By default each
// generator is seeded from the platform; a process-wide seed (tests, replays) fixes them all.
class Random {
 public:
  Random();
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Uniform in [0, 1).
  float Value();

  // With a fixed seed, the n-th generator created gets seed + n, so runs repeat exactly.
  static void SetGlobalSeed(std::optional<std::uint64_t> seed);

 private:
  std::mt19937_64 engine_;
  static inline std::optional<std::uint64_t> globalSeed_;
  static inline std::uint64_t created_ = 0;
};

}  // namespace engine

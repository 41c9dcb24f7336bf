#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace engine {

// A pseudo-random generator drawing uniform integers in half-open ranges. By default each
// generator is seeded from the platform; a process-wide seed (tests, replays) fixes them all.
// The raw 64-bit generator is the standard's exactly specified mt19937_64, and the mapping
// from its output to ranges is our own and written out below, so one seed deals the same game
// with every standard library (the standard's distributions differ between them).
class Random {
 public:
  Random();
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [min, max); returns min when max <= min. With span = max - min, an output x
  // is refused while x < 2^64 mod span (so that every remainder is equally likely) and the
  // result is min + x mod span.
  int Range(int min, int max);
  // Uniform in [0, 1) on a grid of 2^-24: the top 24 bits of one output, times 2^-24, which a
  // float holds exactly.
  float Value();

  // With a fixed seed, the n-th generator created gets seed + n, so runs repeat exactly. The
  // seed and the count belong to the calling thread: games on other threads draw apart.
  static void SetGlobalSeed(std::optional<std::uint64_t> seed);

 private:
  std::mt19937_64 engine_;
  static inline thread_local std::optional<std::uint64_t> globalSeed_;
  static inline thread_local std::uint64_t created_ = 0;
};

}  // namespace engine

#include "engine/random.hpp"

namespace engine {

namespace {
std::uint64_t PlatformSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}
}  // namespace

Random::Random() : engine_(globalSeed_ ? *globalSeed_ + created_++ : PlatformSeed()) {}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> dist(min, max - 1);
  return dist(engine_);
}

float Random::Value() {
  std::uniform_real_distribution<float> dist(0.0f, 1.0f);
  return dist(engine_);
}

void Random::SetGlobalSeed(std::optional<std::uint64_t> seed) {
  globalSeed_ = seed;
  created_ = 0;
}

}  // namespace engine

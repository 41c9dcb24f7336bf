#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace engine {
class Image;
}

namespace tarnvelt {

// Hides its one-shot effect object `time` seconds after it is shown, so showing it again
// replays it.
class SetParticleOff : public engine::Behaviour<SetParticleOff> {
 public:
  float time = 1.0f;

  SetParticleOff() : Behaviour(false) {}
  void OnEnable() override;
  void RunFun();
  bool CallOperation(std::string_view name) override;
};

// Tints the effect on its object with the tile image's colour each time it is shown and, given
// a time, hides it again after it: one component, not two, on each of the hundreds of effect
// objects the tiles carry.
class SetParticleEffectColors : public engine::Behaviour<SetParticleEffectColors, SetParticleOff> {
 public:
  engine::Image* tile = nullptr;

  // 0: shown until the board hides it.
  SetParticleEffectColors() { time = 0.0f; }
  void OnEnable() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace tarnvelt

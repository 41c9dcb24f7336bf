#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace engine {
class Animator;
}

namespace tarnvelt {

// A full-screen cover that fades in when shown, fades out again and hides itself, so that
// whatever changes beneath it meanwhile is never seen happening.
class FadeCover : public engine::Behaviour<FadeCover> {
 public:
  // Scene-supplied: clips "In" ending in "CoverEnd" and "Out" ending in "OutEnd".
  engine::Animator* animator = nullptr;

  FadeCover() : Behaviour(false) {}
  void OnEnable() override;
  bool CallOperation(std::string_view name) override;

 private:
  void CoverEnd();
  void OutEnd();
};

}  // namespace tarnvelt

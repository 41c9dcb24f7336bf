#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace tarnvelt {

// Haptics for scene controls and clip events, one operation per kind; not tied to the
// vibration setting.
class MainGame : public engine::Behaviour<MainGame> {
 public:
  MainGame() : Behaviour(false) {}

  void softVibration();
  void FailureVibration();
  void lightVibration();
  void RigidVibration();
  void SelectionVibration();
  void WarningVibration();
  void SuccessVibration();

  bool CallOperation(std::string_view name) override;
};

}  // namespace tarnvelt

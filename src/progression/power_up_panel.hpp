#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace tarnvelt {

// The mode panel shown while a power-up waits for its tile; its close button cancels it.
class PowerUpPanel : public engine::Behaviour<PowerUpPanel> {
 public:
  PowerUpPanel() : Behaviour(false) {}

  void CloseBtn();
  // Clears the modes and restores the power-up buttons.
  void TempFun();
  bool CallOperation(std::string_view name) override;
};

}  // namespace tarnvelt

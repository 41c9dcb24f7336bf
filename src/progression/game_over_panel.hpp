#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace tarnvelt {

// No move is left: continue with a power-up or start again.
class GameOverPanel : public engine::Panel<GameOverPanel> {
 public:
  GameOverPanel();
  bool CallOperation(std::string_view name) override;

  void OnOutOfPanelEndAnimation() { FireIdle(); }
  // Continue with a power-up: the panel leaves, then the power-up's offer opens.
  void UseHamerPower() { CloseWith("HamerEndAnimation"); }
  void UseSwapPower() { CloseWith("SwapAnimationEnd"); }
  void HamerEndAnimation();
  void SwapAnimationEnd();
  void OnGameRestart();
  // Erases all progress and starts a fresh game in normal play.
  void OnGameRestartAnimationEnd();
};

}  // namespace tarnvelt

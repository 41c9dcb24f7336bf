#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace tarnvelt {

// No move is left: continue with a power-up or start again.
class GameOverPanel : public engine::Panel<GameOverPanel> {
 public:
  bool CallOperation(std::string_view name) override;

  void OnOutOfPanelEndAnimation() { FireIdle(); }
  void OnGameRestart();
  // Erases all progress and starts a fresh game in normal play.
  void OnGameRestartAnimationEnd();
};

}  // namespace tarnvelt

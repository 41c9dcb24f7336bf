#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class World;
}

namespace tarnvelt {

// Erases every stored value, keeps the tutorial finished and loads the scene anew; with
// `stopAdTimers` the in-play ad timers stop too.
void EraseAllProgress(engine::World& world, bool stopAdTimers);

// The confirmation before all progress is erased. It opens over another panel and has no
// hide reaction, so the panel beneath keeps the board locked.
class LostProgressPanel : public engine::Panel<LostProgressPanel> {
 public:
  LostProgressPanel();
  bool CallOperation(std::string_view name) override;

  void YesBtn() { CloseWith("OnYesBtnAnimation"); }
  void OnYesBtnAnimation();
  void NoBtn() { CloseWith("OnNoBtnAnimation"); }
  void OnNoBtnAnimation() { Hide(); }
  void OnPanelEndAnimation() { FireIdle(); }
};

}  // namespace tarnvelt

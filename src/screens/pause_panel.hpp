#pragma once

#include <string_view>

#include "screens/switch_panel.hpp"

namespace tarnvelt {

// Pause over the running game: resume, home, start again, and the three switches.
class PausePanel : public engine::Behaviour<PausePanel, SwitchPanel> {
 public:
  PausePanel();
  bool CallOperation(std::string_view name) override;

  void ResumeBtn() { CloseWith("OnEndPanelAnimation"); }
  void OnEndPanelAnimation();
  void HomeBtn();
  void OnEndPanelAnimationHome();
  // Asks before all progress is erased; the pause panel stays open beneath.
  void ReplayBtn();
  void ButtonBlinking() { FireIdle(); }

 protected:
  void OnShown() override { SoundButtonsCheck(); }
};

}  // namespace tarnvelt

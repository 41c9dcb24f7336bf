#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class GameObject;
}

namespace tarnvelt {

// The sound, music and vibration switches the pause and settings panels share. Each switch
// is a pair of icons of which exactly one is visible; a press decides from the icon shown.
class SwitchPanel : public engine::PanelBase {
 public:
  // Scene-supplied.
  engine::GameObject* soundOn = nullptr;
  engine::GameObject* soundOf = nullptr;
  engine::GameObject* MusicOn = nullptr;
  engine::GameObject* MusicOf = nullptr;
  engine::GameObject* vibrationOn = nullptr;
  engine::GameObject* vibrationOf = nullptr;

  // Shows each switch as it is set. The music icons follow the music itself, so that both
  // panels always tell the truth about it.
  void SoundButtonsCheck();
  void SoundBtn();
  void MusicBtn();
  void VibrationBtn();

 protected:
  SwitchPanel() = default;
  SwitchPanel(const SwitchPanel&) = default;
  bool CallSwitch(std::string_view name);
};

}  // namespace tarnvelt

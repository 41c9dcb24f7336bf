#pragma once

#include <string>
#include <string_view>

#include "screens/switch_panel.hpp"

namespace tarnvelt {

class UiManager;

// Settings over the main menu or over the game: the three switches, the privacy policy, a
// feedback mail and erasing all progress.
class SettingPanel : public engine::Behaviour<SettingPanel, SwitchPanel> {
 public:
  // Scene-supplied (build settings).
  std::string privacyPolicyUrl;
  std::string supportEmail;
  UiManager* uimanager = nullptr;

  SettingPanel();
  void Start() override;
  bool CallOperation(std::string_view name) override;

  void Close() { CloseWith("OnCloseAnimation"); }
  void OnCloseAnimation();
  void OnSettingEndPanelAnimation() { FireIdle(); }
  void PrivacyPolicyBtn();
  void SendEmail();
  // Asks before all progress is erased; the settings panel stays open beneath.
  void ResetGame();

  // Percent-encodes UTF-8 text for a mail link, spaces as %20.
  static std::string MyEscapeURL(std::string_view URL);

 protected:
  void OnShown() override { SoundButtonsCheck(); }
};

}  // namespace tarnvelt

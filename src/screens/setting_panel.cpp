/*
 * Carries out the settings actions: links and mail go to the platform, a reset goes to the erase
 * confirmation. Closing runs from Close through OnCloseAnimation to the menu's SettingBtnOf, which
 * hides the panel. The lock is released on that path only when the settings were opened from the
 * game.
 */
#include "screens/setting_panel.hpp"

#include "board/app_constant.hpp"
#include "engine/services.hpp"
#include "engine/world.hpp"
#include "screens/lost_progress_panel.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {
constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

// Bytes outside printable ASCII and the reserved characters as %xx, a space as '+'.
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // Where char is signed, UTF-8 bytes above 127 are negative and could not index kHex. As
    // unsigned, the two bytes of "é" give "%c3%a9".
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      out += '+';
    } else if (byte < 32 || byte > 126 || kReserved.find(c) != std::string_view::npos) {
      out += '%';
      // High four bits first, then the low four: '@' is 0x40 and becomes "%40".
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0f];
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

// Hiding it leaves the lock alone: over the main menu the board stays locked.
SettingPanel::SettingPanel() {
  lockFlag = &AppConstant::isUiActive;
  unlocksOnHide = false;
}

void SettingPanel::Start() { uimanager = UiManager::uiManager; }

bool SettingPanel::CallOperation(std::string_view name) {
  // Names not in this table go on to the shared switches.
  return engine::CallNamed(*this, name,
                           {{"Close", &SettingPanel::Close},
                            {"OnCloseAnimation", &SettingPanel::OnCloseAnimation},
                            {"OnSettingEndPanelAnimation", &SettingPanel::OnSettingEndPanelAnimation},
                            {"PrivacyPolicyBtn", &SettingPanel::PrivacyPolicyBtn},
                            {"SendEmail", &SettingPanel::SendEmail},
                            {"ResetGame", &SettingPanel::ResetGame}}) ||
         CallSwitch(name);
}

void SettingPanel::OnCloseAnimation() {
  // The flag marks settings opened during play, where the board must become playable again. It is
  // cleared here so that a later close over the main menu keeps the lock.
  if (AppConstant::isGameplaySettingPress) {
    AppConstant::isGameplaySettingPress = false;
    AppConstant::isUiActive = false;
  }
  if (uimanager && uimanager->mainmenuPanel) uimanager->mainmenuPanel->SettingBtnOf();
}

void SettingPanel::PrivacyPolicyBtn() { GetWorld().GetPlatform().OpenAddress(privacyPolicyUrl); }

void SettingPanel::SendEmail() {
  const std::string subject = MyEscapeURL("Tarnvelt - feedback");
  // The line break is encoded as "%0d%0a", which keeps it inside the link's body field.
  const std::string body = MyEscapeURL("My Body\r\nFull of non-escaped chars");
  GetWorld().GetPlatform().OpenAddress("mailto:" + supportEmail + "?subject=" + subject + "&body=" + body);
}

void SettingPanel::ResetGame() {
  if (uimanager && uimanager->progressLostPanel) uimanager->progressLostPanel->Show();
}

std::string SettingPanel::MyEscapeURL(std::string_view URL) {
  std::string encoded = PercentEncode(URL);
  std::string out;
  for (char c : encoded) {
    // A plus here can only stand for a space, since a literal one is already "%2b": "a b+c"
    // becomes "a+b%2bc" and then "a%20b%2bc".
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tarnvelt

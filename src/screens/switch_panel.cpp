/*
 * Ties icon pairs to the sound, vibration and music settings. SoundButtonsCheck loads the settings
 * into the icons, and each press reads its icon back, flips it and passes the new state on. The
 * check must therefore run before a press, which the pause and settings panels do in OnShown.
 */
#include "screens/switch_panel.hpp"

#include "board/app_constant.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"

namespace tarnvelt {

namespace {
// A missing icon counts as hidden.
bool Visible(const engine::GameObject* icon) { return icon && icon->ActiveSelf(); }

void ShowPair(engine::GameObject* on, engine::GameObject* off, bool isOn) {
  if (on) on->SetActive(isOn);
  if (off) off->SetActive(!isOn);
}
}  // namespace

bool SwitchPanel::CallSwitch(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"SoundButtonsCheck", &SwitchPanel::SoundButtonsCheck},
                            {"SoundBtn", &SwitchPanel::SoundBtn},
                            {"MusicBtn", &SwitchPanel::MusicBtn},
                            {"VibrationBtn", &SwitchPanel::VibrationBtn}});
}

void SwitchPanel::SoundButtonsCheck() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  // Only a stored 1 shows as on; any other number shows the off icon.
  ShowPair(soundOn, soundOf, prefs.GetInt(AppConstant::isSoundEnable) == 1);
  ShowPair(vibrationOn, vibrationOf, prefs.GetInt(AppConstant::isVibrationEnable) == 1);
  ShowPair(MusicOn, MusicOf, AppConstant::isMusicEnabled);
}

void SwitchPanel::SoundBtn() {
  // The new state is the opposite of what is shown: with the on icon visible, a press stores 0.
  const bool on = !Visible(soundOn);
  ShowPair(soundOn, soundOf, on);
  GetWorld().Prefs().SetInt(AppConstant::isSoundEnable, on ? 1 : 0);
}

void SwitchPanel::VibrationBtn() {
  const bool on = !Visible(vibrationOn);
  ShowPair(vibrationOn, vibrationOf, on);
  GetWorld().Prefs().SetInt(AppConstant::isVibrationEnable, on ? 1 : 0);
}

void SwitchPanel::MusicBtn() {
  const bool on = !Visible(MusicOn);
  ShowPair(MusicOn, MusicOf, on);
  if (SoundManager::instance) SoundManager::instance->SetMusicEnabled(on);
}

}  // namespace tarnvelt

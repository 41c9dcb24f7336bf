/*
 * Wipes the preference store and starts the play scene afresh, either directly through
 * EraseAllProgress or after a yes in the panel. YesBtn only begins the close; the wipe waits for
 * OnYesBtnAnimation, named as its follow-up.
 */
#include "screens/lost_progress_panel.hpp"

#include "board/app_constant.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"

namespace tarnvelt {

void EraseAllProgress(engine::World& world, bool stopAdTimers) {
  engine::PreferenceStore& prefs = world.Prefs();
  prefs.DeleteAll();
  AppConstant::isUiActive = false;
  // With false the flag keeps its value, so ad time that was being counted goes on counting.
  if (stopAdTimers) AppConstant::isAdInGameplay = false;
  // Like sound and vibration, the music comes back on with the fresh start.
  if (SoundManager::instance) SoundManager::instance->SetMusicEnabled(true);
  // Has to come after DeleteAll, which would drop it again: a non-zero value is what marks the
  // tutorial as finished.
  prefs.SetInt(AppConstant::isStartTutorial, 1);
  world.LoadScene(kGamePlayScene);
}

LostProgressPanel::LostProgressPanel() {
  lockFlag = &AppConstant::isUiActive;
  unlocksOnHide = false;
}

bool LostProgressPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"YesBtn", &LostProgressPanel::YesBtn},
                            {"OnYesBtnAnimation", &LostProgressPanel::OnYesBtnAnimation},
                            {"NoBtn", &LostProgressPanel::NoBtn},
                            {"OnNoBtnAnimation", &LostProgressPanel::OnNoBtnAnimation},
                            {"OnPanelEndAnimation", &LostProgressPanel::OnPanelEndAnimation}});
}

void LostProgressPanel::OnYesBtnAnimation() { EraseAllProgress(GetWorld(), true); }

}  // namespace tarnvelt

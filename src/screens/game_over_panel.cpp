/*
 * Runs the game-over panel's named operations; a restart wipes the stored preferences and loads
 * the play scene again.
 */
#include "screens/game_over_panel.hpp"

#include "board/app_constant.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

bool GameOverPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"OnOutOfPanelEndAnimation", &GameOverPanel::OnOutOfPanelEndAnimation},
                            {"OnGameRestart", &GameOverPanel::OnGameRestart},
                            {"OnGameRestartAnimationEnd", &GameOverPanel::OnGameRestartAnimationEnd}});
}

// The confirmation before erasing comes with the prompts; until then restarting resets at once.
void GameOverPanel::OnGameRestart() { OnGameRestartAnimationEnd(); }

void GameOverPanel::OnGameRestartAnimationEnd() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  // The wipe has to come first, since it would also remove the tutorial flag written below. With
  // that flag at 1, GamePlayPanel::Start takes its normal-play branch.
  prefs.DeleteAll();
  AppConstant::isUiActive = false;
  prefs.SetInt(AppConstant::isStartTutorial, 1);
  GetWorld().LoadScene(kGamePlayScene);
}

}  // namespace tarnvelt

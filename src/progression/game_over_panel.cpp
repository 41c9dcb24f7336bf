#include "progression/game_over_panel.hpp"

#include "board/app_constant.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

GameOverPanel::GameOverPanel() { lockFlag = &AppConstant::isUiActive; }

bool GameOverPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"OnOutOfPanelEndAnimation", &GameOverPanel::OnOutOfPanelEndAnimation},
                            {"UseHamerPower", &GameOverPanel::UseHamerPower},
                            {"UseSwapPower", &GameOverPanel::UseSwapPower},
                            {"HamerEndAnimation", &GameOverPanel::HamerEndAnimation},
                            {"SwapAnimationEnd", &GameOverPanel::SwapAnimationEnd},
                            {"OnGameRestart", &GameOverPanel::OnGameRestart},
                            {"OnGameRestartAnimationEnd", &GameOverPanel::OnGameRestartAnimationEnd}});
}

void GameOverPanel::HamerEndAnimation() {
  Hide();
  if (UiManager::uiManager && UiManager::uiManager->gamePlayPanel) UiManager::uiManager->gamePlayPanel->UseSmashPow();
}

void GameOverPanel::SwapAnimationEnd() {
  Hide();
  if (UiManager::uiManager && UiManager::uiManager->gamePlayPanel) UiManager::uiManager->gamePlayPanel->UseSwapPow();
}

// The confirmation before erasing comes with the prompts; until then restarting resets at once.
void GameOverPanel::OnGameRestart() { OnGameRestartAnimationEnd(); }

void GameOverPanel::OnGameRestartAnimationEnd() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  prefs.DeleteAll();
  AppConstant::isUiActive = false;
  prefs.SetInt(AppConstant::isStartTutorial, 1);
  GetWorld().LoadScene(kGamePlayScene);
}

}  // namespace tarnvelt

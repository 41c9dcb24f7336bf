/*
 * Handles the choices offered when no move is left. Picking a power-up first closes the panel; the
 * handler named in that close then hides it and passes control to the game screen. Restarting goes
 * through the lost-progress confirmation instead.
 */
#include "progression/game_over_panel.hpp"

#include "board/app_constant.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/lost_progress_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

GameOverPanel::GameOverPanel() { lockFlag = &AppConstant::isUiActive; }

bool GameOverPanel::CallOperation(std::string_view name) {
  // UseHamerPower and UseSwapPower name their end handlers as strings, so the spellings here must
  // match those strings.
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
  // The panel is hidden first, so the game screen takes over with this panel already gone.
  if (UiManager::uiManager && UiManager::uiManager->gamePlayPanel) UiManager::uiManager->gamePlayPanel->UseSmashPow();
}

void GameOverPanel::SwapAnimationEnd() {
  Hide();
  if (UiManager::uiManager && UiManager::uiManager->gamePlayPanel) UiManager::uiManager->gamePlayPanel->UseSwapPow();
}

// The confirmation opens over the panel, which stays up beneath it.
void GameOverPanel::OnGameRestart() {
  if (UiManager::uiManager && UiManager::uiManager->progressLostPanel) UiManager::uiManager->progressLostPanel->Show();
}

// Progress is erased only at this step; OnGameRestart merely opens the confirmation.
void GameOverPanel::OnGameRestartAnimationEnd() { EraseAllProgress(GetWorld(), false); }

}  // namespace tarnvelt

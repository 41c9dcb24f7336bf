/*
 * Handles the ways out of a paused game. Resume and home both end in OnEndPanelAnimation, which
 * leaves the closing to the game panel's PausePanelOf; home then goes on to the main menu. Replay
 * opens the erase confirmation on top instead of closing.
 */
#include "screens/pause_panel.hpp"

#include "board/app_constant.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/lost_progress_panel.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

PausePanel::PausePanel() { lockFlag = &AppConstant::isUiActive; }

bool PausePanel::CallOperation(std::string_view name) {
  // The panel's own names are tried first; a name not found there goes on to the switches shared
  // with the settings panel.
  return engine::CallNamed(*this, name,
                           {{"ResumeBtn", &PausePanel::ResumeBtn},
                            {"OnEndPanelAnimation", &PausePanel::OnEndPanelAnimation},
                            {"HomeBtn", &PausePanel::HomeBtn},
                            {"OnEndPanelAnimationHome", &PausePanel::OnEndPanelAnimationHome},
                            {"ReplayBtn", &PausePanel::ReplayBtn},
                            {"ButtonBlinking", &PausePanel::ButtonBlinking}}) ||
         CallSwitch(name);
}

void PausePanel::OnEndPanelAnimation() {
  if (UiManager::uiManager && UiManager::uiManager->gamePlayPanel) UiManager::uiManager->gamePlayPanel->PausePanelOf();
}

// The in-play ad timers stop at the press, before the menu comes up.
void PausePanel::HomeBtn() {
  FireTrigger(exitTrigger);
  AppConstant::isAdInGameplay = false;
  Invoke("OnEndPanelAnimationHome", kCloseDelay);
}

void PausePanel::OnEndPanelAnimationHome() {
  // MoveToMainMenu runs last because it sets isUiActive: the board ends up locked under the menu
  // whatever closing the pause did to the flag.
  OnEndPanelAnimation();
  if (UiManager::uiManager && UiManager::uiManager->mainmenuPanel) UiManager::uiManager->mainmenuPanel->MoveToMainMenu();
}

void PausePanel::ReplayBtn() {
  if (UiManager::uiManager && UiManager::uiManager->progressLostPanel) UiManager::uiManager->progressLostPanel->Show();
}

}  // namespace tarnvelt

/*
 * Shows or hides the game screen's coin bar and settings button, and does nothing while no
 * UiManager or game screen is set.
 */
#include "tutorial/tutorial_manager.hpp"

#include "engine/game_object.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

void TutorialManager::ShowGameScreenExtras(bool shown) {
  GamePlayPanel* screen = UiManager::uiManager ? UiManager::uiManager->gamePlayPanel : nullptr;
  if (!screen) return;
  if (screen->coinbar) screen->coinbar->SetActive(shown);
  if (screen->setting) screen->setting->SetActive(shown);
}

}  // namespace tarnvelt

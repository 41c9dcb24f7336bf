/*
 * Cancels a hammer or swap that is still waiting for its tile. Closing undoes a started swap
 * selection, clears the modes, restores the buttons and then brings the game screen back.
 */
#include "progression/power_up_panel.hpp"

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

void PowerUpPanel::CloseBtn() {
  GridHolder* grid = GridHolder::grid;
  if (grid && grid->selectToSwipTile) {
    // A swap may already have a tile selected; it is released and its mark switched off, or it
    // would still look chosen after the cancel.
    grid->Unclick(grid->selectedTempval[0]);
    if (grid->selectToSwipTile->swapSelectedSPrite) grid->selectToSwipTile->swapSelectedSPrite->SetEnabled(false);
  }
  TempFun();
  Object().SetActive(false);
  if (UiManager::uiManager && UiManager::uiManager->gamePlayPanel) UiManager::uiManager->gamePlayPanel->Show();
}

void PowerUpPanel::TempFun() {
  if (GridHolder* grid = GridHolder::grid) {
    grid->usingHamer = false;
    grid->usingSwap1st = false;
    grid->usingSwap2nd = false;
  }
  GamePlayPanel* screen = UiManager::uiManager ? UiManager::uiManager->gamePlayPanel : nullptr;
  if (!screen) return;
  // Arming hides the chosen power-up's button and disables the other. Which one was armed is not
  // checked here, so both buttons get both repairs.
  if (screen->swapBtn) screen->swapBtn->Object().SetActive(true);
  if (screen->hammerBtn) screen->hammerBtn->interactable = true;
  if (screen->hammerBtn) screen->hammerBtn->Object().SetActive(true);
  if (screen->swapBtn) screen->swapBtn->interactable = true;
}

bool PowerUpPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"CloseBtn", &PowerUpPanel::CloseBtn}, {"TempFun", &PowerUpPanel::TempFun}});
}

}  // namespace tarnvelt

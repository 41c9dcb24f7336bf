// Arming the hammer and the swap: the game screen gives way to the mode panel, and the
// board takes the next tap as the power-up's.
#include "board/grid_holder.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {
void Arm(engine::Button* own, engine::Button* other, engine::GameObject* modePanel) {
  UiManager* ui = UiManager::uiManager;
  if (own) own->Object().SetActive(false);
  if (other) other->interactable = false;
  if (ui && ui->gamePlayPanel) ui->gamePlayPanel->Hide();
  if (modePanel) modePanel->SetActive(true);
}

GamePlayPanel* Screen() { return UiManager::uiManager ? UiManager::uiManager->gamePlayPanel : nullptr; }
}  // namespace

void GridHolder::UseHamerPower() {
  usingHamer = true;
  GamePlayPanel* screen = Screen();
  Arm(screen ? screen->hammerBtn : nullptr, screen ? screen->swapBtn : nullptr,
      UiManager::uiManager ? UiManager::uiManager->hamerPowerPanel : nullptr);
}

void GridHolder::UseSwapPower() {
  usingSwap1st = true;
  GamePlayPanel* screen = Screen();
  Arm(screen ? screen->swapBtn : nullptr, screen ? screen->hammerBtn : nullptr,
      UiManager::uiManager ? UiManager::uiManager->swapPowerPanel : nullptr);
}

}  // namespace tarnvelt

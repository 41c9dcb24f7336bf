// The guided first game. Its steps are not built yet, so the tutorial goes straight to its
// finish: the player gets a normal random board, saved, and the tutorial counts as done.
// The board is drawn before the game is marked in progress, so that the spawn range is set
// as a finished tutorial (whose merges spawn tiles) leaves it.
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

engine::Routine GridHolder::StartTutorial() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  prefs.SetInt(AppConstant::isStartTutorial, 1);
  DiscardTiles();
  TempFun();
  prefs.SetInt(AppConstant::isStartFromZero, 1);
  if (UiManager::uiManager && UiManager::uiManager->gamePlayPanel) UiManager::uiManager->gamePlayPanel->Show();
  co_await engine::WaitSeconds(0.5);
  Invoke("SaveData", 0.5);
  if (UiManager::uiManager) UiManager::uiManager->UpdateCoin();
}

void GridHolder::DiscardTiles() {
  for (Tile*& tile : tiles) {
    if (tile) GetWorld().Destroy(tile->Object());
    tile = nullptr;
  }
}

}  // namespace tarnvelt

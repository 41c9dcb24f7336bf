#include "screens/game_play_panel.hpp"

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

void GamePlayPanel::Start() {
  uiManager = UiManager::uiManager;
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  if (prefs.GetInt(AppConstant::isStartTutorial) != 0) {
    // From now on a restart restores this game.
    prefs.SetInt(AppConstant::isStartFromZero, 1);
  } else if (GridHolder::grid) {
    StartRoutine(GridHolder::grid->StartTutorial());
  }
}

void GamePlayPanel::OnShown() {
  if (GetWorld().Prefs().GetInt(AppConstant::isStartTutorial) != 0 && GridHolder::grid) {
    StartRoutine(GridHolder::grid->CheckGameEndFun());
  }
  AppConstant::isAdInGameplay = true;
}

void GamePlayPanel::RemapReferences(const engine::CloneMap& map) {
  PanelBase::RemapReferences(map);
  map.RemapInPlace(demoTile);
  map.RemapInPlace(demoTileText);
  map.RemapInPlace(coinText);
  map.RemapInPlace(coinbar);
  map.RemapInPlace(setting);
}

}  // namespace tarnvelt

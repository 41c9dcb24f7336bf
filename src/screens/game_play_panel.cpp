#include "screens/game_play_panel.hpp"

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "progression/reward_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

void GamePlayPanel::Start() {
  uiManager = UiManager::uiManager;
  // The coin bar shows the stored balance from its first frame, not only after the screen
  // controller's first refresh.
  if (uiManager) uiManager->UpdateCoin();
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

bool GamePlayPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"UseSmashPow", &GamePlayPanel::UseSmashPow}, {"UseSwapPow", &GamePlayPanel::UseSwapPow}});
}

void GamePlayPanel::UseSmashPow() { OpenOffer(&RewardPanel::ChangeToSmashBlock); }

void GamePlayPanel::UseSwapPow() { OpenOffer(&RewardPanel::ChangeToSwipeBlock); }

// The tutorial's guided power-up steps take their own path here once the tutorial exists;
// otherwise a press opens the offer, unless a chain is being dragged or the tutorial is on.
void GamePlayPanel::OpenOffer(void (RewardPanel::*prepare)()) {
  if (AppConstant::isUserMatching || GetWorld().Prefs().GetInt(AppConstant::isStartTutorial) == 0) return;
  AppConstant::isUiActive = true;
  if (GridHolder::grid) GridHolder::grid->click = false;
  RewardPanel* offer = uiManager ? uiManager->rewardPanel : nullptr;
  if (!offer) return;
  offer->Show();
  (offer->*prepare)();
}


}  // namespace tarnvelt

/*
 * Drives the play screen: on start it picks normal play or the tutorial, and its buttons open
 * panels over the board. The stored isStartTutorial value steers both: while it is 0, Start
 * launches the tutorial and pause, settings and offers stay shut. The methods that open those set
 * the shared isUiActive flag and clear the board's click before showing anything. A power-up press
 * tries the tutorial path first and falls back to the reward offer.
 */
#include "screens/game_play_panel.hpp"

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "progression/reward_panel.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/pause_panel.hpp"
#include "screens/ui_manager.hpp"
#include "tutorial/tutorial.hpp"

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
  // The end check runs only in normal play; while the flag is 0 the tutorial has the board.
  if (GetWorld().Prefs().GetInt(AppConstant::isStartTutorial) != 0 && GridHolder::grid) {
    StartRoutine(GridHolder::grid->CheckGameEndFun());
  }
  AppConstant::isAdInGameplay = true;
}

bool GamePlayPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"PausePanelOn", &GamePlayPanel::PausePanelOn},
                            {"PausePanelOf", &GamePlayPanel::PausePanelOf},
                            {"SettingBtn", &GamePlayPanel::SettingBtn},
                            {"ShopBtn", &GamePlayPanel::ShopBtn},
                            {"UseSmashPow", &GamePlayPanel::UseSmashPow},
                            {"UseSwapPow", &GamePlayPanel::UseSwapPow}});
}

// Both conditions must hold: with the flag at 0 this is false even when no chain is being dragged.
bool GamePlayPanel::MayOpenOverGame() const {
  return !AppConstant::isUserMatching && GetWorld().Prefs().GetInt(AppConstant::isStartTutorial) != 0;
}

void GamePlayPanel::PausePanelOn() {
  if (!MayOpenOverGame()) return;
  AppConstant::isUiActive = true;
  if (GridHolder::grid) GridHolder::grid->click = false;
  if (uiManager && uiManager->pausePanel) uiManager->pausePanel->Show();
}

void GamePlayPanel::PausePanelOf() {
  AppConstant::isUiActive = false;
  if (uiManager && uiManager->pausePanel) uiManager->pausePanel->Hide();
}

void GamePlayPanel::SettingBtn() {
  if (!MayOpenOverGame()) return;
  AppConstant::isUiActive = true;
  if (GridHolder::grid) GridHolder::grid->click = false;
  // Set before the menu's method is called, so that it can already tell the press came from play.
  AppConstant::isGameplaySettingPress = true;
  if (uiManager && uiManager->mainmenuPanel) uiManager->mainmenuPanel->SettingBtnOn();
}

void GamePlayPanel::ShopBtn() {
  if (uiManager && uiManager->mainmenuPanel) uiManager->mainmenuPanel->InAppStoreBtn();
}

void GamePlayPanel::UseSmashPow() {
  if (TutorialPowerUpPress(&Tutorial::isSmashPowerTut, isFirstTimeSmashClick, &GridHolder::usingHamer)) return;
  OpenOffer(&RewardPanel::ChangeToSmashBlock);
}

void GamePlayPanel::UseSwapPow() {
  if (TutorialPowerUpPress(&Tutorial::isSwapPowerTut, isFirstTimeSwipeClick, &GridHolder::usingSwap1st)) return;
  OpenOffer(&RewardPanel::ChangeToSwipeBlock);
}

// The member pointers let both power-ups share this code: stepKind names the step flag that must
// be set, mode the board flag to arm. For the hammer these are isSmashPowerTut and usingHamer. A
// second press finds firstPress true and returns false; OpenOffer then refuses it as long as the
// stored flag is 0.
bool GamePlayPanel::TutorialPowerUpPress(bool Tutorial::*stepKind, bool& firstPress, bool GridHolder::*mode) {
  GridHolder* grid = GridHolder::grid;
  Tutorial* step = grid ? grid->CurrentTutorial() : nullptr;
  if (!step || !(step->*stepKind) || firstPress) return false;
  // The step and the board are both marked before the check below, so it sees the press as
  // complete.
  step->isPowerButtonClick = true;
  grid->*mode = true;
  grid->PowerUpTutorialCheck();
  firstPress = true;
  return true;
}

// A press opens the offer unless a chain is being dragged or the tutorial is on.
void GamePlayPanel::OpenOffer(void (RewardPanel::*prepare)()) {
  if (!MayOpenOverGame()) return;
  AppConstant::isUiActive = true;
  if (GridHolder::grid) GridHolder::grid->click = false;
  RewardPanel* offer = uiManager ? uiManager->rewardPanel : nullptr;
  if (!offer) return;
  offer->Show();
  (offer->*prepare)();
}


}  // namespace tarnvelt

#include "screens/main_menu_panel.hpp"

#include "ads/ads_manager.hpp"

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/number_names.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "engine/text.hpp"
#include "screens/daily_bonus_panel.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/in_app_store_panel.hpp"
#include "screens/player_profile_panel.hpp"
#include "screens/setting_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {
// Below this the menu shows its fixed block instead of the board's highest.
constexpr int kHighestShownFrom = 250;

void Toggle(engine::GameObject* object) {
  if (object) object->SetActive(!object->ActiveSelf());
}

engine::GameObject* ObjectOf(engine::Component* component) { return component ? &component->Object() : nullptr; }
}  // namespace

// The menu fires its own entry clips: the first showing in the process differs from the rest.
MainMenuPanel::MainMenuPanel() { entryTrigger.clear(); }

bool MainMenuPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"DelayFun", &MainMenuPanel::DelayFun},
                            {"SetHighestBlockColor", &MainMenuPanel::SetHighestBlockColor},
                            {"AnimateClouds", &MainMenuPanel::AnimateClouds},
                            {"PlayGame", &MainMenuPanel::PlayGame},
                            {"MoveToGameplay", &MainMenuPanel::MoveToGameplay},
                            {"MoveToMainMenu", &MainMenuPanel::MoveToMainMenu},
                            {"PlayerProfileBtn", &MainMenuPanel::PlayerProfileBtn},
                            {"SettingBtnOn", &MainMenuPanel::SettingBtnOn},
                            {"SettingBtnOf", &MainMenuPanel::SettingBtnOf},
                            {"SpinBtn", &MainMenuPanel::SpinBtn},
                            {"DailyRewardBtn", &MainMenuPanel::DailyRewardBtn},
                            {"InAppStoreBtn", &MainMenuPanel::InAppStoreBtn}});
}

// A press can come before the first start, in the frame the menu appears.
bool MainMenuPanel::InNormalPlay() const { return GetWorld().Prefs().GetInt(AppConstant::isStartTutorial) != 0; }

UiManager* MainMenuPanel::Ui() const { return uiManager ? uiManager : UiManager::uiManager; }

// Before the tutorial is finished the board holds placeholders: none of them is crowned (a
// crowned tile glows without end behind the menu).
void MainMenuPanel::Start() {
  AppConstant::isUiActive = true;
  uiManager = UiManager::uiManager;
  if (GridHolder::grid && InNormalPlay()) GridHolder::grid->KingValue();
}

void MainMenuPanel::OnShown() {
  // Its coins are right from its first frame.
  if (Ui()) Ui()->UpdateCoin();
  Invoke("DelayFun", 0.05);
  if (playAtOnce) {
    playAtOnce = false;
    Invoke("MoveToGameplay", 0.0);
  }
  if (anim == 0) {
    FireTrigger("MainMenu");
    anim = 1;
  } else {
    FireTrigger("Clouds");
  }
}

// Before the tutorial is finished the board holds only its placeholder values, which
// nobody has reached: the menu shows its fixed block then.
void MainMenuPanel::DelayFun() {
  GridHolder* grid = GridHolder::grid;
  if (!grid || !highestBlockValue) return;
  if (!InNormalPlay()) {
    highestBlockValue->SetText("128");
    return;
  }
  if (grid->highestValue > kHighestShownFrom) {
    highestBlockValue->SetText(TileShortFormOf(grid->highestValue).text);
  } else {
    highestBlockValue->SetText("128");
  }
  SetHighestBlockColor();
}

void MainMenuPanel::SetHighestBlockColor() {
  GridHolder* grid = GridHolder::grid;
  if (!grid || !higestBlock) return;
  for (std::size_t k = 0; k < grid->blockColors.size(); ++k) {
    if (grid->highestValue == PowerOfTwo(static_cast<int>(k))) higestBlock->color = grid->blockColors[k];
  }
}

// With an interstitial ready and the tutorial finished, the ad plays first and its closing
// (or its failure to show) calls MoveToGameplay; otherwise the game follows at once.
void MainMenuPanel::PlayGame() {
  AdsManager* ads = AdsManager::adsManager;
  if (ads && ads->isInterAdLoaded() && GetWorld().Prefs().GetInt(AppConstant::isStartTutorial) != 0) {
    AppConstant::isStartBtnAdShowing = true;
    ads->ShowInterstitialAd();
    return;
  }
  MoveToGameplay();
}

void MainMenuPanel::MoveToGameplay() {
  Hide();
  if (Ui() && Ui()->gamePlayPanel) Ui()->gamePlayPanel->Show();
  AppConstant::isUiActive = false;
  AppConstant::isAdInGameplay = true;
}

void MainMenuPanel::MoveToMainMenu() {
  Show();
  if (Ui() && Ui()->gamePlayPanel) Ui()->gamePlayPanel->Hide();
  AppConstant::isUiActive = true;
}

void MainMenuPanel::PlayerProfileBtn() {
  engine::GameObject* profile = Ui() ? Ui()->playerProfile : nullptr;
  if (!profile) return;
  if (profile->ActiveSelf()) {
    profile->SetActive(false);
    AppConstant::isUiActive = false;
    return;
  }
  profile->SetActive(true);
  if (auto* entry = profile->GetComponent<engine::Animator>()) entry->SetTrigger("In");
  if (Ui()->playerProfileSc) Ui()->playerProfileSc->RefreshRows();
  AppConstant::isUiActive = true;
}

void MainMenuPanel::SettingBtnOn() {
  if (Ui() && Ui()->settingPanel) Ui()->settingPanel->Show();
  AppConstant::isUiActive = true;
}

void MainMenuPanel::SettingBtnOf() {
  if (Ui() && Ui()->settingPanel) Ui()->settingPanel->Hide();
}

void MainMenuPanel::SpinBtn() { Toggle(Ui() ? ObjectOf(Ui()->settingPanel) : nullptr); }

void MainMenuPanel::DailyRewardBtn() { Toggle(Ui() ? ObjectOf(Ui()->dailyBonusPanel) : nullptr); }

void MainMenuPanel::InAppStoreBtn() {
  engine::GameObject* store = Ui() ? ObjectOf(Ui()->inAppPanel) : nullptr;
  if (!store) return;
  Toggle(store);
  AppConstant::isUiActive = store->ActiveSelf();
}

}  // namespace tarnvelt

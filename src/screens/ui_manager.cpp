/*
 * Gives the screens one shared access point and paces the interstitial ads during play. Update
 * runs two countdowns: the regular delay, which sets isAdLoad when it ends, and a hold-off for ads
 * on a new highest block. CheckAdifShown and ShowInterAdOnHighestBlock read the resulting flags to
 * decide whether an ad may come. UpdateHasWork and UpdateDueAt tell the engine when Update is next
 * needed, so it can sleep between.
 */
#include "screens/ui_manager.hpp"

#include <algorithm>

#include "ads/ads_manager.hpp"
#include "ads/interstitial_ad_appearing_panel.hpp"
#include "board/app_constant.hpp"
#include "board/stored_numbers.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"
#include "progression/double_block_panel.hpp"
#include "progression/game_over_panel.hpp"
#include "progression/highest_block_panel.hpp"
#include "progression/remove_tile_panel.hpp"
#include "progression/reward_panel.hpp"
#include "progression/stage_panels.hpp"
#include "screens/daily_bonus_panel.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/in_app_store_panel.hpp"
#include "screens/lost_progress_panel.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/pause_panel.hpp"
#include "screens/player_profile_panel.hpp"
#include "screens/rate_us_panel.hpp"
#include "screens/setting_panel.hpp"
#include "tutorial/tutorial_manager.hpp"

namespace tarnvelt {

UiManager::~UiManager() {
  // A second instance going away must not clear the pointer to the registered one.
  if (uiManager == this) uiManager = nullptr;
}

void UiManager::Awake() {
  // The first manager to wake is the one registered; a later one leaves it in place.
  if (uiManager == nullptr) uiManager = this;
  GetWorld().GetPlatform().SetNeverSleep(true);
}

void UiManager::Start() { Invoke("UpdateCoin", 0.25); }

bool UiManager::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"UpdateCoin", &UiManager::UpdateCoin},
                            {"OnGameFailed", &UiManager::OnGameFailed},
                            {"CheckAdifShown", &UiManager::CheckAdifShown},
                            {"ShowInterAdOnHighestBlock", &UiManager::ShowInterAdOnHighestBlock}});
}

void UiManager::PlaySound(std::string_view str) {
  // The qualifier reaches the free function; without it the call would find this method and
  // recurse without end.
  tarnvelt::PlaySound(str);
}

void UiManager::OnGameFailed() {
  AppConstant::isUiActive = true;
  if (gameOverPanel) gameOverPanel->Show();
}

void UiManager::UpdateCoin() {
  std::string coins = std::to_string(ReadStored(GetWorld().Prefs(), AppConstant::gameCoinsCount, kCoinRange));
  if (gamePlayPanel && gamePlayPanel->coinText) gamePlayPanel->coinText->SetText(coins);
  if (mainmenuPanel && mainmenuPanel->coinText) mainmenuPanel->coinText->SetText(coins);
}

// Once isAdLoad is set the regular ad is due, and both countdowns stand still until it is cleared.
bool UiManager::Counting() const {
  return AdsManager::adsManager && GetWorld().GetPlatform().NetworkReachable() && !isAdLoad &&
         AppConstant::isAdInGameplay;
}

// One update is needed to raise isHighestBlockAdReady after a hold-off is requested; from then on
// UpdateDueAt is enough.
bool UiManager::UpdateHasWork() const { return Counting() && isAdLoadForHigestBlock && !isHighestBlockAdReady; }

engine::Ticks UiManager::UpdateDueAt() const {
  if (!Counting()) return Behaviour::UpdateDueAt();
  // The nearer deadline wins: with 90 seconds of delay and 25 of hold-off left, the update is due
  // 25 seconds after the last one. The minimum of one tick keeps it in the future even at zero.
  float left = AdsManager::adsManager->interstitialDelayTimer;
  if (isAdLoadForHigestBlock) left = std::min(left, highestBlockShowTimer);
  return lastUpdate_ + std::max<engine::Ticks>(engine::ToTicks(left), 1);
}

void UiManager::Update() {
  const engine::Ticks now = GetWorld().Now();
  // Frames slept through count too; a countdown that starts counts its own frame.
  const engine::Ticks since = counted_ ? now - lastUpdate_ : engine::ToTicks(GetWorld().DeltaTime());
  lastUpdate_ = now;
  // Kept for the next update, so that time spent before a countdown began is not taken off it.
  counted_ = Counting();
  if (!counted_) return;
  AdsManager* ads = AdsManager::adsManager;
  const auto elapsed = static_cast<float>(engine::ToSeconds(since));
  ads->interstitialDelayTimer -= elapsed;
  if (ads->interstitialDelayTimer <= 0.0f) isAdLoad = true;
  if (!isAdLoadForHigestBlock) return;
  highestBlockShowTimer -= elapsed;
  // Stays true while the hold-off runs. When the timer ends, both flags drop and the timer is
  // refilled for the next request.
  isHighestBlockAdReady = true;
  if (highestBlockShowTimer <= 0.0f) {
    isAdLoadForHigestBlock = false;
    isHighestBlockAdReady = false;
    highestBlockShowTimer = kHoldOffSeconds;
  }
}

void UiManager::CheckAdifShown() {
  AdsManager* ads = AdsManager::adsManager;
  if (!GetWorld().GetPlatform().NetworkReachable() || !isAdLoad || !ads || !ads->isInterAdLoaded()) return;
  // isAdLoad stays set here, so the countdowns do not resume through this call.
  AppConstant::isGameplayInterAdShowing = true;
  if (interstitialAdPanel) interstitialAdPanel->Show();
}

void UiManager::ShowInterAdOnHighestBlock() {
  // With time left on the timer, the ad is refused while the regular one is due or the hold-off is
  // running.
  if (highestBlockShowTimer > 0.0f && (isAdLoad || isHighestBlockAdReady)) return;
  AdsManager* ads = AdsManager::adsManager;
  if (!ads || !ads->isInterAdLoaded()) return;
  // The regular delay is adjusted afterwards: 50 seconds left become 90, while 60 or more stay as
  // they are.
  ads->ShowInterstitialAd();
  // A milestone ad pushes the regular one back when it would follow too closely.
  if (ads->interstitialDelayTimer < 60.0f) ads->interstitialDelayTimer += 40.0f;
  // Clearing this lets Counting run again, and the hold-off starts over from its full length when
  // next requested.
  isAdLoad = false;
  isAdLoadForHigestBlock = false;
  isHighestBlockAdReady = false;
  highestBlockShowTimer = kHoldOffSeconds;
}

}  // namespace tarnvelt

/*
 * Runs a short countdown whenever the panel is shown, then requests an interstitial and hides the
 * panel. The ad controller and the UI manager may each be absent; the countdown still finishes.
 */
#include "ads/interstitial_ad_appearing_panel.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "board/app_constant.hpp"
#include "engine/game_object.hpp"
#include "engine/text.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

InterstitialAdAppearingPanel::InterstitialAdAppearingPanel() { lockFlag = &AppConstant::isUiActive; }

void InterstitialAdAppearingPanel::RemapReferences(const engine::CloneMap& map) {
  PanelBase::RemapReferences(map);
  map.RemapInPlace(timerText);
}

void InterstitialAdAppearingPanel::OnShown() { StartRoutine(Countdown()); }

engine::Routine InterstitialAdAppearingPanel::Countdown() {
  // Three steps of 0.66 seconds put the ad request about 1.98 seconds after showing.
  while (dummytext != 0) {
    if (timerText) timerText->SetText(std::to_string(dummytext));
    co_await engine::WaitSeconds(kStepSeconds);
    --dummytext;
  }
  AdsManager* ads = AdsManager::adsManager;
  UiManager* ui = UiManager::uiManager;
  if (ads) ads->interstitialDelayTimer = kRegularInterval;
  if (ui) ui->isAdLoadForHigestBlock = true;
  if (ads) ads->ShowInterstitialAd();
  if (ui) ui->isAdLoad = false;
  Hide();
  // OnShown does not reset the count, so it is restored here for the next showing.
  dummytext = 3;
}

}  // namespace tarnvelt

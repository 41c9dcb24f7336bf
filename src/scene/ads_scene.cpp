#include "ads/ads_manager.hpp"
#include "ads/analytics_manager.hpp"
#include "ads/interstitial_ad_appearing_panel.hpp"
#include "engine/game_object.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "scene/scene_builders.hpp"
#include "scene/scene_kit.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt::scene {

using engine::GameObject;
using engine::World;

void BuildAdController(GameObject& controllers, ads::AdSdk& sdk) {
  auto& ads = controllers.AddComponent<AdsManager>();
  ads.sdk = &sdk;
  ads.bannerAdId = "tarnvelt-banner";
  ads.interstitialAdId = "tarnvelt-interstitial-play";
  ads.playInterstitialAdId = "tarnvelt-interstitial-menu";
  ads.rewardAdId = "tarnvelt-rewarded";
  ads.appOpenAdId = "tarnvelt-app-open";
  // The first in-play interstitial after two minutes of play; later ones every 150 s.
  ads.interstitialDelayTimer = 120.0f;
}

void BuildAnalytics(World& world, analytics::AnalyticsClient& client) {
  world.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>().client = &client;
}

void BuildInterstitialCountdown(World& world, GameObject& canvas, UiManager& ui) {
  GameObject& object = ModalPanelObject(world, canvas, "InterstitialAdPanel", {620.0f, 520.0f});
  auto& panel = object.AddComponent<InterstitialAdAppearingPanel>();
  // It pops in and then holds still: the screen is drawn again only when the number changes.
  panel.animator = &PanelAnimator(object, {"Panel"}, "");
  Label(world, object, "Title", {0.0f, 200.0f, 0.0f}, 52.0f, {560.0f, 80.0f}, "An ad in");
  panel.timerText = &Label(world, object, "TimerText", {0.0f, 20.0f, 0.0f}, 200.0f, {300.0f, 240.0f}, "3");
  ui.interstitialAdPanel = &panel;
  // The hold-off after the first regular interstitial is as long as every later one.
  ui.highestBlockShowTimer = UiManager::kHoldOffSeconds;
}

}  // namespace tarnvelt::scene

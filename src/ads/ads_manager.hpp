#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/ad_sdk.hpp"
#include "engine/component.hpp"

namespace tarnvelt {

// The game's one contact with the advertising SDK: keeps a banner, an interstitial, a
// rewarded and an app-open ad loaded, shows them on request, reloads each full-screen ad
// after it has been shown, and turns a rewarded ad into a power-up. SDK handlers take
// effect on the main thread, between frames.
class AdsManager : public engine::Behaviour<AdsManager> {
 public:
  // One per thread that runs a game.
  static inline thread_local AdsManager* adsManager = nullptr;
  static constexpr double kLoadDelay = 0.5;
  static constexpr double kFullScreenHoldOff = 4.0;
  static constexpr std::chrono::seconds kAppOpenLifetime{4 * 60 * 60};

  // Scene-supplied.
  ads::AdSdk* sdk = nullptr;
  std::string bannerAdId;
  std::string interstitialAdId;
  std::string playInterstitialAdId;
  std::string rewardAdId;
  std::string appOpenAdId;
  float interstitialDelayTimer = 0.0f;

  std::shared_ptr<ads::BannerView> _bannerView;
  std::shared_ptr<ads::FullScreenAd> _interstitialAd;
  std::shared_ptr<ads::FullScreenAd> _rewardedAd;
  std::shared_ptr<ads::FullScreenAd> appOpenAd;
  std::chrono::system_clock::time_point _expireTime;
  bool isAdLoad = false;

  ~AdsManager() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Only while the network's state is not the one the ads were last set up for.
  bool UpdateHasWork() const override;
  void OnApplicationPause(bool paused) override;
  bool CallOperation(std::string_view name) override;

  void ShowInterstitialAd();
  void ShowRewardedAd(int i);
  void ShowAppOpenAd();
  void ShowBannerAd();
  void HideBannerAd();
  void LoadBannerAd();
  void LoadInterstitialAd();
  void LoadRewardedAd();
  void LoadAppOpenAd();
  void CreateBannerView();
  void DestroyBannerView();
  bool isInterAdLoaded() const;
  bool isRewardAdLoaded() const;
  bool IsAdAvailable() const;

 private:
  using Work = std::function<void(AdsManager&)>;
  // Runs work on the main thread at the start of the next frame, if this controller still
  // lives then. Safe to call from any thread.
  using MainThread = std::function<void(Work)>;

  void InitializeAds();
  void InitializeMobileAds();
  void OpenAddDelay();
  void ListenToBannerAdEvents();
  void InterstitialRegisterEventHandlers(ads::FullScreenAd& ad);
  void RewardAdRegisterEventHandlers(ads::FullScreenAd& ad);
  void AppOpenRegisterEventHandlers(ads::FullScreenAd& ad);

  MainThread OnMainThread();
  bool NormalPlay() const;
  // Destroys the held ad of a format and clears its field.
  static void Discard(std::shared_ptr<ads::FullScreenAd>& ad);
  // Loads a full-screen format into `field`; `loaded` runs on success, before the ad is stored.
  void LoadFullScreen(ads::AdFormat format, const std::string& unitId, std::shared_ptr<ads::FullScreenAd> AdsManager::*field,
                      std::string_view failureText, std::string_view successText);
  // The common events of a full-screen ad, logged with its format's name; closing and
  // failing to open both run `afterwards` (reload, hold-off, format-specific).
  ads::FullScreenEvents FullScreenLogEvents(std::string_view name, bool openFailureIsError, Work afterwards);
  void AfterFullScreen(void (AdsManager::*reload)());
  void GrantReward(int i, const ads::Reward& reward);
};

}  // namespace tarnvelt

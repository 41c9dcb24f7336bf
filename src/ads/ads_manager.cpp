/*
 * Keeps the ad formats loaded and runs them through a cycle of load, show, close and reload. Start
 * and a regained network both lead to InitializeAds, which schedules the loads by name;
 * LoadFullScreen then stores an arriving ad and attaches its events, and closing or failing to
 * open leads through AfterFullScreen back to the load. SDK handlers may run on any thread, so they
 * reach the controller's state only through OnMainThread. The show methods for full-screen ads
 * share AppConstant::isGameplayInterAdShowing: it is raised before Show and dropped by
 * OpenAddDelay after a hold-off, and while it is up no app-open ad is shown.
 */
#include "ads/ads_manager.hpp"

#include <cmath>
#include <cstdio>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/ui_manager.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/services.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

namespace {

constexpr std::string_view kInterstitial = "Interstitial ad";
constexpr std::string_view kRewarded = "Rewarded ad";
constexpr std::string_view kAppOpen = "App open ad";
constexpr std::string_view kBanner = "Banner view";

// The result owns its characters, so the views need to live only until the call returns; PaidText
// relies on this when it passes a temporary.
std::string Text(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  std::string text(a);
  text += b;
  text += c;
  return text;
}

// The amount stays in millionths, without conversion: a value of 2500000 in USD for the banner
// gives "Banner view paid 2500000 USD."
std::string PaidText(std::string_view name, const ads::AdValue& value) {
  return Text(name, " paid ", std::to_string(value.value) + " " + value.currencyCode + ".");
}

// A whole amount reads as one ("2"), any other as the shortest text that gives it back.
std::string AmountText(double amount) {
  // The bound keeps the cast within long long, where an out-of-range double would be undefined
  // behaviour. NaN fails the comparison with its own floor and goes to the other branch.
  if (std::isfinite(amount) && amount == std::floor(amount) && std::fabs(amount) < 1e15) {
    return std::to_string(static_cast<long long>(amount));
  }
  // The longest output of this format is 24 characters (sign, 17 digits, point and an exponent
  // such as e-308), so it fits with its terminator.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", amount);
  return buffer;
}

}  // namespace

// A second instance never took the pointer in Awake, so its end must not clear the first one's
// registration.
AdsManager::~AdsManager() {
  if (adsManager == this) adsManager = nullptr;
}

void AdsManager::Awake() {
  if (adsManager == nullptr) adsManager = this;
}

// This leaves isAdLoad false, so the first Update with the network reachable initialises once
// more; LoadFullScreen is written to cope with the two loads that result.
void AdsManager::Start() { InitializeAds(); }

// Entries take no argument, which is why ShowRewardedAd is absent. The names given to Invoke in
// this class are spelled as they are here; rename both together.
bool AdsManager::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"LoadBannerAd", &AdsManager::LoadBannerAd},
                            {"LoadInterstitialAd", &AdsManager::LoadInterstitialAd},
                            {"LoadAppOpenAd", &AdsManager::LoadAppOpenAd},
                            {"LoadRewardedAd", &AdsManager::LoadRewardedAd},
                            {"OpenAddDelay", &AdsManager::OpenAddDelay},
                            {"ShowInterstitialAd", &AdsManager::ShowInterstitialAd},
                            {"ShowAppOpenAd", &AdsManager::ShowAppOpenAd},
                            {"ShowBannerAd", &AdsManager::ShowBannerAd},
                            {"HideBannerAd", &AdsManager::HideBannerAd},
                            {"CreateBannerView", &AdsManager::CreateBannerView},
                            {"DestroyBannerView", &AdsManager::DestroyBannerView}});
}

// The returned function holds the controller weakly, so a late SDK callback neither keeps it alive
// nor reaches a destroyed one: the work is dropped if the lock fails. The world is held by plain
// pointer and must outlive the handlers.
AdsManager::MainThread AdsManager::OnMainThread() {
  engine::World* world = &GetWorld();
  std::weak_ptr<engine::Component> self = Weak();
  return [world, self](Work work) {
    world->Post([self, work = std::move(work)] {
      if (std::shared_ptr<engine::Component> alive = self.lock()) work(static_cast<AdsManager&>(*alive));
    });
  };
}

// Interstitial and app-open ads are shown only while this stored value is non-zero; ShowRewardedAd
// does not ask.
bool AdsManager::NormalPlay() const { return GetWorld().Prefs().GetInt(AppConstant::isStartTutorial) != 0; }

// Reachability watch: initialise again whenever the network comes (back).
void AdsManager::Update() {
  bool reachable = GetWorld().GetPlatform().NetworkReachable();
  // isAdLoad makes this act on the change, not on the state: the flag goes up once per return of
  // the network, and losing the network below arms it again.
  if (reachable && !isAdLoad) {
    isAdLoad = true;
    InitializeAds();
  } else if (!reachable && isAdLoad) {
    isAdLoad = false;
  }
}

// True in exactly the two cases where Update would do something, so the two conditions must change
// together.
bool AdsManager::UpdateHasWork() const { return GetWorld().GetPlatform().NetworkReachable() != isAdLoad; }

void AdsManager::OnApplicationPause(bool paused) {
  // Expiry is tested here through IsAdAvailable, as ShowAppOpenAd does not look at _expireTime
  // itself. The flag keeps a return from another full-screen ad from bringing up an app-open ad on
  // top.
  if (!paused && IsAdAvailable() && !AppConstant::isGameplayInterAdShowing) ShowAppOpenAd();
}

void AdsManager::InitializeAds() {
  InitializeMobileAds();
  for (const char* load : {"LoadBannerAd", "LoadInterstitialAd", "LoadAppOpenAd", "LoadRewardedAd"}) {
    // The loads are timed from this call and do not wait for the SDK to report its initialisation,
    // successful or not.
    Invoke(load, kLoadDelay);
  }
}

void AdsManager::InitializeMobileAds() {
  if (!sdk) return;
  MainThread main = OnMainThread();
  sdk->Initialize([main](const std::string& status) {
    // Tested on the SDK's thread, which is fine for the handler's own argument; only a failure
    // needs the main thread.
    if (!status.empty()) return;
    main([](AdsManager& self) {
      engine::Log::Error("The advertising SDK failed to initialise.");
      // With the flag down again, the next Update that finds the network reachable repeats the
      // initialisation.
      self.isAdLoad = false;
    });
  });
}

// Ends the hold-off that AfterFullScreen started, after which app-open ads may be shown again.
void AdsManager::OpenAddDelay() { AppConstant::isGameplayInterAdShowing = false; }

// --- Banner -------------------------------------------------------------------------------

void AdsManager::LoadBannerAd() {
  if (!_bannerView) CreateBannerView();
  // Creation leaves the pointer null when there is no SDK or the SDK returns no banner.
  if (!_bannerView) return;
  engine::Log::Info("Loading banner ad.");
  _bannerView->LoadAd(ads::AdRequest{});
}

void AdsManager::CreateBannerView() {
  // Replacing the pointer alone would let go of the old view without its Destroy call.
  if (_bannerView) DestroyBannerView();
  if (!sdk) return;
  _bannerView = sdk->CreateBanner(bannerAdId);
  if (_bannerView) ListenToBannerAdEvents();
}

void AdsManager::DestroyBannerView() {
  if (!_bannerView) return;
  engine::Log::Info("Destroying banner view.");
  _bannerView->Destroy();
  _bannerView.reset();
}

void AdsManager::ShowBannerAd() {
  if (_bannerView) _bannerView->Show();
}

void AdsManager::HideBannerAd() {
  if (_bannerView) _bannerView->Hide();
}

// Needs a non-null _bannerView. CreateBannerView calls it straight after creation and so before
// LoadAd, which means the first load result already finds its handlers.
void AdsManager::ListenToBannerAdEvents() {
  MainThread main = OnMainThread();
  // The banner's response is read on the main thread, from the banner this controller holds.
  auto info = [](AdsManager& self) { return self._bannerView ? self._bannerView->ResponseInfo() : std::string(); };
  // The text is finished on the calling thread and copied into the posted work, because the SDK's
  // arguments are references that may be gone by the next frame.
  auto log = [main](std::string text) { main([text](AdsManager&) { engine::Log::Info(text); }); };
  ads::BannerEvents events;
  events.loaded = [main, info] {
    main([info](AdsManager& self) { engine::Log::Info(Text(kBanner, " loaded an ad with response : ", info(self))); });
  };
  events.failedToLoad = [main](const ads::AdError& error) {
    main([error](AdsManager&) { engine::Log::Error(Text(kBanner, " failed to load an ad with error : ", error.message)); });
  };
  events.paid = [log](const ads::AdValue& value) { log(PaidText(kBanner, value)); };
  events.impression = [log] { log(Text(kBanner, " recorded an impression.")); };
  events.clicked = [log] { log(Text(kBanner, " was clicked.")); };
  events.opened = [log] { log(Text(kBanner, " full screen content opened.")); };
  events.closed = [log] { log(Text(kBanner, " full screen content closed.")); };
  _bannerView->SetEvents(std::move(events));
}

// --- Full-screen formats -------------------------------------------------------------------

void AdsManager::Discard(std::shared_ptr<ads::FullScreenAd>& ad) {
  if (!ad) return;
  ad->Destroy();
  ad.reset();
}

// The held ad goes first, so isInterAdLoaded is false until the new one arrives. The unit is
// picked at this moment; a later change of isAdInGameplay affects the next load, not this one.
void AdsManager::LoadInterstitialAd() {
  Discard(_interstitialAd);
  engine::Log::Info("Loading the interstitial ad.");
  LoadFullScreen(ads::AdFormat::Interstitial, AppConstant::isAdInGameplay ? interstitialAdId : playInterstitialAdId,
                 &AdsManager::_interstitialAd, "interstitial ad failed to load an ad with error : ",
                 "Interstitial ad loaded with response : ");
}

void AdsManager::LoadRewardedAd() {
  Discard(_rewardedAd);
  engine::Log::Info("Loading the rewarded ad.");
  LoadFullScreen(ads::AdFormat::Rewarded, rewardAdId, &AdsManager::_rewardedAd,
                 "Rewarded ad failed to load an ad with error : ", "Rewarded ad loaded with response : ");
}

void AdsManager::LoadAppOpenAd() {
  Discard(appOpenAd);
  LoadFullScreen(ads::AdFormat::AppOpen, appOpenAdId, &AdsManager::appOpenAd,
                 "app open ad failed to load an ad with error : ", "App open ad loaded with response : ");
}

// `field` is a pointer to member rather than a reference, so the late handler resolves it on the
// controller that OnMainThread has found alive. The two texts are copied for the same reason: the
// views could dangle by then.
void AdsManager::LoadFullScreen(ads::AdFormat format, const std::string& unitId,
                                std::shared_ptr<ads::FullScreenAd> AdsManager::*field, std::string_view failureText,
                                std::string_view successText) {
  if (!sdk) return;
  MainThread main = OnMainThread();
  std::string failure(failureText);
  std::string success(successText);
  sdk->Load(format, unitId, ads::AdRequest{},
            [main, format, field, failure, success](std::shared_ptr<ads::FullScreenAd> ad, std::optional<ads::AdError> error) {
              main([=](AdsManager& self) {
                // An error counts as failure even if an ad came with it. No retry is scheduled
                // here; a later show request that finds no interstitial or rewarded ad starts the
                // next load, as does a new initialisation.
                if (!ad || error) {
                  engine::Log::Error(failure + (error ? error->message : std::string()));
                  return;
                }
                engine::Log::Info(success + ad->ResponseInfo());
                if (format == ads::AdFormat::AppOpen) {
                  // The lifetime runs from the moment the load is handled on the main thread: an
                  // ad handled at 10:00 stops being available at 14:00.
                  self._expireTime = self.GetWorld().GetPlatform().LocalTime() + kAppOpenLifetime;
                }
                // Two loads in flight (an initialisation on start and one on the first
                // frame) would otherwise leave the first ad held by no one.
                Discard(self.*field);
                self.*field = ad;
                switch (format) {
                  case ads::AdFormat::Interstitial: self.InterstitialRegisterEventHandlers(*ad); break;
                  case ads::AdFormat::Rewarded: self.RewardAdRegisterEventHandlers(*ad); break;
                  case ads::AdFormat::AppOpen: self.AppOpenRegisterEventHandlers(*ad); break;
                  case ads::AdFormat::Banner: break;
                }
              });
            });
}

// `afterwards` runs on the main thread after the log line, both on closing and on a failure to
// open. If one path left it out, the spent ad would not be replaced and the hold-off flag would
// stay up.
ads::FullScreenEvents AdsManager::FullScreenLogEvents(std::string_view name, bool openFailureIsError, Work afterwards) {
  MainThread main = OnMainThread();
  std::string who(name);
  auto log = [main](std::string text) { main([text](AdsManager&) { engine::Log::Info(text); }); };
  ads::FullScreenEvents events;
  events.paid = [log, who](const ads::AdValue& value) { log(PaidText(who, value)); };
  events.impression = [log, who] { log(Text(who, " recorded an impression.")); };
  events.clicked = [log, who] { log(Text(who, " was clicked.")); };
  events.opened = [log, who] { log(Text(who, " full screen content opened.")); };
  events.closed = [main, who, afterwards] {
    main([who, afterwards](AdsManager& self) {
      engine::Log::Info(Text(who, " full screen content closed."));
      afterwards(self);
    });
  };
  events.failedToOpen = [main, who, openFailureIsError, afterwards](const ads::AdError& error) {
    main([who, openFailureIsError, afterwards, error](AdsManager& self) {
      engine::Log::Write(openFailureIsError ? engine::LogLevel::Error : engine::LogLevel::Info,
                         Text(who, " failed to open full screen content with error : ", error.message));
      afterwards(self);
    });
  };
  return events;
}

// Runs as posted work, so the reload discards the shown ad outside that ad's own callback. The
// flag stays up for the hold-off: an ad closed at second 10 blocks app-open ads until second 14.
void AdsManager::AfterFullScreen(void (AdsManager::*reload)()) {
  (this->*reload)();
  Invoke("OpenAddDelay", kFullScreenHoldOff);
}

void AdsManager::InterstitialRegisterEventHandlers(ads::FullScreenAd& ad) {
  ad.SetEvents(FullScreenLogEvents(kInterstitial, false, [](AdsManager& self) {
    self.AfterFullScreen(&AdsManager::LoadInterstitialAd);
    // An interstitial shown from the start button stands between the menu and the board, so the
    // move to gameplay happens here. It also happens when the ad failed to open, which keeps the
    // player from being left in the menu.
    if (AppConstant::isStartBtnAdShowing) {
      if (UiManager* ui = UiManager::uiManager; ui && ui->mainmenuPanel) ui->mainmenuPanel->MoveToGameplay();
      AppConstant::isStartBtnAdShowing = false;
    }
  }));
}

void AdsManager::RewardAdRegisterEventHandlers(ads::FullScreenAd& ad) {
  // The reward itself arrives through the handler given to Show, so closing the ad early only
  // reloads and holds off.
  ad.SetEvents(FullScreenLogEvents(kRewarded, true, [](AdsManager& self) { self.AfterFullScreen(&AdsManager::LoadRewardedAd); }));
}

void AdsManager::AppOpenRegisterEventHandlers(ads::FullScreenAd& ad) {
  ad.SetEvents(FullScreenLogEvents(kAppOpen, true, [](AdsManager& self) { self.AfterFullScreen(&AdsManager::LoadAppOpenAd); }));
}

bool AdsManager::isInterAdLoaded() const { return _interstitialAd && _interstitialAd->CanShowAd(); }

bool AdsManager::isRewardAdLoaded() const { return _rewardedAd && _rewardedAd->CanShowAd(); }

bool AdsManager::IsAdAvailable() const {
  return appOpenAd && appOpenAd->CanShowAd() && GetWorld().GetPlatform().LocalTime() < _expireTime;
}

void AdsManager::ShowInterstitialAd() {
  if (isInterAdLoaded() && NormalPlay()) {
    // Raised before Show so that a pause and resume caused by the ad itself already finds it set.
    AppConstant::isGameplayInterAdShowing = true;
    _interstitialAd->Show({});
    return;
  }
  // The request is not remembered: this load serves a later call.
  LoadInterstitialAd();
}

// `i` names the power-up to grant and travels with the reward handler. If no ad is ready, the call
// starts a load and `i` is forgotten, so the player has to ask again.
void AdsManager::ShowRewardedAd(int i) {
  if (!isRewardAdLoaded()) {
    LoadRewardedAd();
    return;
  }
  AppConstant::isGameplayInterAdShowing = true;
  MainThread main = OnMainThread();
  _rewardedAd->Show([main, i](const ads::Reward& reward) {
    main([i, reward](AdsManager& self) { self.GrantReward(i, reward); });
  });
}

void AdsManager::ShowAppOpenAd() {
  if (appOpenAd && appOpenAd->CanShowAd() && !AppConstant::isGameplayInterAdShowing && NormalPlay()) {
    AppConstant::isGameplayInterAdShowing = true;
    appOpenAd->Show({});
  }
}

// The power-up depends on `i` alone, 1 for swap and 2 for hamer; the reward's type and amount are
// just logged. An amount of 5 with `i` 1 still calls UseSwapPower once.
void AdsManager::GrantReward(int i, const ads::Reward& reward) {
  if (GridHolder* grid = GridHolder::grid) {
    if (i == 1) grid->UseSwapPower();
    if (i == 2) grid->UseHamerPower();
  }
  engine::Log::Info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + AmountText(reward.amount) + ".");
}

}  // namespace tarnvelt

/*
 * Checks the ad controller against a scripted network that journals requests and answers loads
 * when told to. A test fills, fails, shows or closes an ad, steps a frame so that the handlers
 * run, then reads the journal, the log and the flags. Fixture tests begin with the player in the
 * game and the start's journal set apart, while two others build a fresh game per case. Two clocks
 * matter: game time for the delay after a full-screen ad, and local time for the age of an
 * app-open ad.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/preference_store.hpp"
#include "support/game_harness.hpp"
#include "support/log_capture.hpp"

namespace tarnvelt {
namespace {

using ads::AdFormat;
using engine::LogLevel;
using test::GameHarness;
using test::LogCapture;
using namespace std::chrono_literals;


class AdController : public ::testing::Test {
 protected:
  // The loads of the start come while the loading cover and the menu are up; then the
  // player enters the game.
  void SetUp() override {
    game.SetNormalPlay();
    game.Start();
    game.Step();
    game.StepSeconds(0.5);
    // The loads come 0.5 s after initialising, so they are in the journal by now. Taking it here
    // keeps them for the first test and out of the way of the others.
    startJournal = Net().TakeJournal();
    game.EnterGame();
  }

  AdsManager& Ads() { return *AdsManager::adsManager; }
  backends::ScriptedAdNetwork& Net() { return game.Ads(); }
  // Fills one waiting load of the format and lets the answer reach the game.
  void Fill(AdFormat format) {
    ASSERT_TRUE(Net().Fill(format)) << backends::FormatName(format);
    game.Step();
  }
  // Whether the journal since the last call holds `entry`.
  bool Asked(const std::string& entry) {
    // The whole journal is taken even if the entry comes first, so a second question covers only
    // what happens after this one.
    for (const std::string& line : Net().TakeJournal()) {
      if (line == entry) return true;
    }
    return false;
  }
  void GoToBackgroundAndBack(std::chrono::system_clock::duration away) {
    // The local clock moves while the game is paused and no frame is stepped, so an app-open ad
    // ages but delays in game time stand still.
    game.World().ApplicationPause(true);
    game.Backend().platform.AdvanceLocalTime(away);
    game.World().ApplicationPause(false);
  }

  LogCapture log;
  GameHarness game;
  std::vector<std::string> startJournal;
};

TEST_F(AdController, StartWithANetworkInitialisesTwiceEachFollowedByTheFourLoads) {
  const std::vector<std::string> expected = {
      "initialize", "initialize",
      // 0.5 s later, twice: the banner is created by the first of its loads. The game is not
      // up yet, so the interstitial is the play button's.
      "create banner tarnvelt-banner", "load banner", "load interstitial tarnvelt-interstitial-menu",
      "load app-open tarnvelt-app-open", "load rewarded tarnvelt-rewarded", "load banner",
      "load interstitial tarnvelt-interstitial-menu", "load app-open tarnvelt-app-open",
      "load rewarded tarnvelt-rewarded"};
  EXPECT_EQ(startJournal, expected);
  EXPECT_TRUE(Ads().isAdLoad);
  EXPECT_EQ(log.Count(LogLevel::Info, "Loading banner ad."), 2);
  EXPECT_EQ(log.Count(LogLevel::Info, "Loading the interstitial ad."), 2);
  EXPECT_EQ(log.Count(LogLevel::Info, "Loading the rewarded ad."), 2);
}

TEST_F(AdController, LoadedAdsAreLoggedWithTheirResponseAndFailuresWithTheirError) {
  ASSERT_TRUE(Net().Fill(AdFormat::Interstitial, "house card 7"));
  ASSERT_TRUE(Net().FailLoad(AdFormat::Rewarded, "No fill"));
  ASSERT_TRUE(Net().FailLoad(AdFormat::AppOpen, "Timeout"));
  // The start left two loads of every format waiting, so one banner load can succeed and the other
  // fail.
  ASSERT_TRUE(Net().Fill(AdFormat::Banner, "strip 1"));
  ASSERT_TRUE(Net().FailLoad(AdFormat::Banner, "No fill"));
  EXPECT_FALSE(Ads().isInterAdLoaded()) << "handlers take effect between frames";
  game.Step();
  EXPECT_EQ(log.Count(LogLevel::Info, "Interstitial ad loaded with response : house card 7"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Rewarded ad failed to load an ad with error : No fill"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "app open ad failed to load an ad with error : Timeout"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Banner view loaded an ad with response : strip 1"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Banner view failed to load an ad with error : No fill"), 1);
  EXPECT_TRUE(Ads().isInterAdLoaded());
  EXPECT_FALSE(Ads().isRewardAdLoaded());
  // Emptied first, so that ten silent seconds prove that none of the failed loads is requested
  // again.
  Net().TakeJournal();
  game.StepSeconds(10);
  EXPECT_TRUE(Net().TakeJournal().empty()) << "no retry on a timer";
}

TEST_F(AdController, LoadingAFullScreenFormatDestroysTheAdItHolds) {
  Fill(AdFormat::Interstitial);
  Net().TakeJournal();
  Ads().LoadInterstitialAd();
  // The held ad goes before the new request is answered, so from here until the next fill there is
  // nothing to show.
  EXPECT_EQ(Net().TakeJournal(), (std::vector<std::string>{"destroy interstitial", "load interstitial tarnvelt-interstitial-play"}));
  EXPECT_FALSE(Ads().isInterAdLoaded());
}

TEST_F(AdController, TheInterstitialUnitFollowsWhereThePlayerIs) {
  for (bool inGameplay : {true, false}) {
    AppConstant::isAdInGameplay = inGameplay;
    Ads().LoadInterstitialAd();
    EXPECT_TRUE(Asked(inGameplay ? "load interstitial tarnvelt-interstitial-play" : "load interstitial tarnvelt-interstitial-menu"));
  }
}

TEST_F(AdController, TutorialModeDiscardsTheReadyInterstitialAndShowsNothing) {
  Fill(AdFormat::Interstitial);
  // A value of 0 puts the game in tutorial mode. The ready ad is then thrown away and another
  // requested, and the flag for a showing ad stays down because none opened.
  game.Prefs().SetInt(AppConstant::isStartTutorial, 0);
  Net().TakeJournal();
  Ads().ShowInterstitialAd();
  EXPECT_EQ(Net().TakeJournal(), (std::vector<std::string>{"destroy interstitial", "load interstitial tarnvelt-interstitial-play"}));
  EXPECT_FALSE(AppConstant::isGameplayInterAdShowing);
}

TEST_F(AdController, ARewardedAdWithNothingReadyIsLoadedAndGrantsNothing) {
  Net().TakeJournal();
  // Kind 2 would arm the hammer, so usingHamer still being false after a frame proves that nothing
  // was granted without an ad.
  Ads().ShowRewardedAd(2);
  EXPECT_EQ(Net().TakeJournal(), (std::vector<std::string>{"load rewarded tarnvelt-rewarded"}));
  game.Step();
  EXPECT_FALSE(game.Grid().usingHamer);
  EXPECT_FALSE(AppConstant::isGameplayInterAdShowing);
}

TEST(AdControllerReward, TheRewardArmsWhatTheKindNamesAndIsAlwaysLogged) {
  LogCapture log;
  struct Case {
    int kind;
    bool swap;
    bool hammer;
  };
  // Kind 1 arms the swap and kind 2 the hammer, while 0 and 7 arm nothing yet are still logged.
  for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{7, false, false}}) {
    // A new game per case keeps a power-up armed by one case from being mistaken for the next
    // one's.
    GameHarness fresh;
    fresh.Start();
    fresh.StepSeconds(0.6);
    ASSERT_TRUE(fresh.Ads().Fill(AdFormat::Rewarded));
    fresh.Step();
    log.Clear();
    AdsManager::adsManager->ShowRewardedAd(c.kind);
    EXPECT_TRUE(AppConstant::isGameplayInterAdShowing);
    ASSERT_TRUE(fresh.Ads().Reward(2, "power-up"));
    fresh.Step();
    EXPECT_EQ(fresh.Grid().usingSwap1st, c.swap) << c.kind;
    EXPECT_EQ(fresh.Grid().usingHamer, c.hammer) << c.kind;
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad rewarded the user. Type: power-up, amount: 2."), 1) << c.kind;
  }
}

TEST_F(AdController, ClosingOrFailingToShowReloadsTheFormatAndEndsTheHoldOffFourSecondsLater) {
  struct Case {
    AdFormat format;
    bool fails;
    const char* text;
    LogLevel level;
  };
  const Case cases[] = {
      {AdFormat::Interstitial, false, "Interstitial ad full screen content closed.", LogLevel::Info},
      {AdFormat::Interstitial, true, "Interstitial ad failed to open full screen content with error : broken", LogLevel::Info},
      {AdFormat::Rewarded, false, "Rewarded ad full screen content closed.", LogLevel::Info},
      {AdFormat::Rewarded, true, "Rewarded ad failed to open full screen content with error : broken", LogLevel::Error},
      {AdFormat::AppOpen, false, "App open ad full screen content closed.", LogLevel::Info},
      {AdFormat::AppOpen, true, "App open ad failed to open full screen content with error : broken", LogLevel::Error},
  };
  for (const Case& c : cases) {
    const std::string name(backends::FormatName(c.format));
    Fill(c.format);
    // This must be set before the show. The failure then arrives by itself, which is why only the
    // other cases close the ad.
    if (c.fails) Net().FailNextShow("broken");
    if (c.format == AdFormat::Interstitial) Ads().ShowInterstitialAd();
    if (c.format == AdFormat::Rewarded) Ads().ShowRewardedAd(0);
    // Coming back from the background is what brings up an app-open ad, and one minute away is
    // well within its four hours.
    if (c.format == AdFormat::AppOpen) GoToBackgroundAndBack(1min);
    ASSERT_TRUE(AppConstant::isGameplayInterAdShowing) << name;
    if (!c.fails) {
      EXPECT_TRUE(Net().Close()) << name;
    }
    Net().TakeJournal();
    game.Step();
    EXPECT_EQ(log.Count(c.level, c.text), 1) << name;
    std::vector<std::string> journal = Net().TakeJournal();
    ASSERT_FALSE(journal.empty()) << name;
    // Searching from position 0 makes this a prefix test, so the unit name may follow, as in "load
    // rewarded tarnvelt-rewarded". The last entry is the one compared because the old ad may be
    // destroyed before the load.
    EXPECT_EQ(journal.back().rfind("load " + name, 0), 0u) << name << ": reloaded";
    // The delay counts from the step above, in which the handler ran: at 3.9 s the flag is still
    // up, and at 4.0 s it is down.
    game.StepSeconds(3.9);
    EXPECT_TRUE(AppConstant::isGameplayInterAdShowing) << name;
    game.StepSeconds(0.1);
    EXPECT_FALSE(AppConstant::isGameplayInterAdShowing) << name << ": cleared 4 s after";
    log.Clear();
  }
}

TEST_F(AdController, EveryEventOfAShownAdIsLoggedWithItsFixedText) {
  Fill(AdFormat::Interstitial);
  Ads().ShowInterstitialAd();
  Net().Paid(1500, "USD");
  Net().Impression();
  Net().Click();
  Net().Close();
  game.Step();
  for (const char* text : {"Interstitial ad full screen content opened.", "Interstitial ad paid 1500 USD.",
                           "Interstitial ad recorded an impression.", "Interstitial ad was clicked.",
                           "Interstitial ad full screen content closed."}) {
    EXPECT_EQ(log.Count(LogLevel::Info, text), 1) << text;
  }
  // With no full-screen ad up, the banner's.
  Fill(AdFormat::Banner);
  Net().Paid(20, "EUR");
  Net().Impression();
  Net().Click();
  game.Step();
  for (const char* text : {"Banner view paid 20 EUR.", "Banner view recorded an impression.", "Banner view was clicked."}) {
    EXPECT_EQ(log.Count(LogLevel::Info, text), 1) << text;
  }
}

TEST(AdControllerAppOpen, TheAppOpenAdIsFreshForFourHoursFromItsLoad) {
  struct Case {
    std::chrono::seconds afterLoad;
    bool shown;
  };
  for (Case c : {Case{3h + 59min, true}, Case{4h, false}, Case{4h + 1min, false}}) {
    GameHarness fresh;
    fresh.SetNormalPlay();
    fresh.Start();
    fresh.StepSeconds(0.6);
    ASSERT_TRUE(fresh.Ads().Fill(AdFormat::AppOpen));
    fresh.Step();
    // The moment of loading is worked back from the stored expiry, which lies one lifetime after
    // it.
    const auto loadedAt = AdsManager::adsManager->_expireTime - AdsManager::kAppOpenLifetime;
    fresh.Ads().TakeJournal();
    fresh.World().ApplicationPause(true);
    // Moves the clock by whatever is left to the wanted age, so time already passed since the load
    // does not matter. The 4 h case lands exactly on _expireTime, which already counts as too old.
    fresh.Backend().platform.AdvanceLocalTime(loadedAt + c.afterLoad - fresh.Backend().platform.LocalTime());
    fresh.World().ApplicationPause(false);
    std::vector<std::string> journal = fresh.Ads().TakeJournal();
    EXPECT_EQ(!journal.empty() && journal.back() == "show app-open", c.shown) << c.afterLoad.count();
  }
}

TEST_F(AdController, NoAppOpenAdWithinFourSecondsOfAFullScreenAdOrInTutorialModeOrAtAColdStart) {
  EXPECT_FALSE(Asked("show app-open")) << "not at a cold start";
  Fill(AdFormat::AppOpen);
  Fill(AdFormat::Interstitial);
  Ads().ShowInterstitialAd();
  Net().Close();
  game.StepSeconds(3.9);
  // The minute away adds nothing to the 3.9 s, because this delay runs on game time; the 0.2 s
  // stepped below is what carries it past 4 s.
  GoToBackgroundAndBack(1min);
  EXPECT_FALSE(Asked("show app-open")) << "within 4 s of the interstitial's close";
  game.StepSeconds(0.2);
  game.Prefs().SetInt(AppConstant::isStartTutorial, 0);
  GoToBackgroundAndBack(1min);
  EXPECT_FALSE(Asked("show app-open")) << "tutorial mode";
  // With both obstacles gone the same ad comes up, which shows that it was ready all along and
  // that the refusals came from the delay and the tutorial mode.
  game.Prefs().SetInt(AppConstant::isStartTutorial, 1);
  GoToBackgroundAndBack(1min);
  EXPECT_TRUE(Asked("show app-open"));
}

TEST_F(AdController, LosingTheNetworkClearsTheLatchAndRegainingItStartsEverythingAgain) {
  Net().TakeJournal();
  game.Backend().platform.SetNetworkReachable(false);
  game.Step();
  EXPECT_FALSE(Ads().isAdLoad);
  game.StepSeconds(5);
  EXPECT_TRUE(Net().TakeJournal().empty());
  game.Backend().platform.SetNetworkReachable(true);
  game.Step();
  EXPECT_TRUE(Ads().isAdLoad);
  game.StepSeconds(0.5);
  // One round this time, against two at the start. No banner is created because the first one is
  // kept, and the interstitial uses the play unit because the player is in the game.
  EXPECT_EQ(Net().TakeJournal(), (std::vector<std::string>{"initialize", "load banner", "load interstitial tarnvelt-interstitial-play",
                                                           "load app-open tarnvelt-app-open", "load rewarded tarnvelt-rewarded"}));
}

TEST_F(AdController, AFailedInitialisationIsLoggedAndTriedAgainOnTheFrameItArrives) {
  Net().SetInitializationStatus("");
  game.Backend().platform.SetNetworkReachable(false);
  game.Step();
  game.Backend().platform.SetNetworkReachable(true);
  game.Step();
  // The attempt begun in the step above is already in the journal; emptying it ensures that the
  // "initialize" found below is the retry.
  Net().TakeJournal();
  // The failure clears the latch between frames; the watch of that frame starts again.
  game.Step();
  EXPECT_EQ(log.Count(LogLevel::Error, "The advertising SDK failed to initialise."), 1);
  EXPECT_TRUE(Asked("initialize"));
  // The second attempt began under the bad status and still fails, which makes two errors. The
  // third starts under the good status and succeeds, so the count stays at two.
  Net().SetInitializationStatus("ready");
  game.Step();
  EXPECT_EQ(log.Count(LogLevel::Error, "The advertising SDK failed to initialise."), 2);
  game.StepSeconds(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "The advertising SDK failed to initialise."), 2) << "a good status ends it";
  EXPECT_TRUE(Ads().isAdLoad);
}

}  // namespace
}  // namespace tarnvelt

/*
 * Plays the game in simulated frames with scripted ads to pin down when interstitials appear
 * during play. A regular one falls due when the controller's delay timer runs out, then waits for
 * a settled move with an ad loaded and is preceded by a countdown. Milestone ones skip the
 * countdown but give way to a due regular one and to the hold-off after one. The tests mostly set
 * the timer or the due flag directly, and read the outcome from the ad journal, which is emptied
 * by reading.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "ads/interstitial_ad_appearing_panel.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/game_object.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "progression/highest_block_panel.hpp"
#include "screens/ui_manager.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using ads::AdFormat;
using test::ColumnsBoard;
using test::GameHarness;

// A pair at the bottom of every column, and no game over after a few merges.
const std::vector<std::vector<int>> kColumns = {{2, 2, 8, 16, 32, 64, 4, 8}, {4, 4, 8, 16, 32, 64, 2, 8},
                                                {8, 8, 16, 2, 4, 32, 64, 2}, {16, 16, 2, 4, 8, 2, 4, 8},
                                                {32, 32, 4, 8, 2, 4, 8, 16}};

class AdPacing : public ::testing::Test {
 protected:
  // The prepared board is saved before the start so that the game opens on it, and play is entered
  // because the pacing timer stands still elsewhere.
  void SetUp() override {
    game.SaveGame(ColumnsBoard(kColumns), "0");
    game.Start();
    game.EnterGame();
    ASSERT_TRUE(AppConstant::isAdInGameplay) << "the game screen is up";
  }

  AdsManager& Ads() { return *AdsManager::adsManager; }
  UiManager& Ui() { return *UiManager::uiManager; }
  InterstitialAdAppearingPanel& Countdown() { return *Ui().interstitialAdPanel; }
  bool CountdownVisible() { return Countdown().Object().ActiveInHierarchy(); }
  std::string CountdownText() { return Countdown().timerText->GetText(); }
  void LoadInterstitial() {
    // Asks for a load only when none is waiting, since the start may have left some unanswered.
    // The step after the fill is needed because the answer reaches the game between frames.
    if (game.Ads().PendingLoads(AdFormat::Interstitial) == 0) Ads().LoadInterstitialAd();
    ASSERT_TRUE(game.Ads().Fill(AdFormat::Interstitial));
    game.Step();
    ASSERT_TRUE(Ads().isInterAdLoaded());
  }
  // How many interstitials were shown since the last call.
  int Shown() {
    int shown = 0;
    for (const std::string& line : game.Ads().TakeJournal()) shown += line == "show interstitial" ? 1 : 0;
    return shown;
  }
  // The pair at the bottom of a column; each column has one.
  void Merge(int column) {
    game.Drag({column * 8, column * 8 + 1});
    game.StepSeconds(1.5);
  }
  // Runs a whole regular interstitial: due, countdown, shown and closed.
  void RegularInterstitial() {
    LoadInterstitial();
    Ui().isAdLoad = true;
    Ui().CheckAdifShown();
    // Three numbers of 0.66 s take 1.98 s, so two seconds carry the countdown through to the ad.
    game.StepSeconds(2.0);
    ASSERT_EQ(Shown(), 1);
    game.Ads().Close();
    game.Step();
  }

  GameHarness game;
};

TEST_F(AdPacing, NothingIsCountedOffTheGameScreenOfflineOrWhileDue) {
  struct Case {
    bool inGameplay;
    bool online;
    bool due;
    bool counts;
  };
  // The first case meets all three conditions and each later one breaks a single condition, so a
  // failure points to the one that was ignored.
  for (Case c : {Case{true, true, false, true}, Case{false, true, false, false}, Case{true, false, false, false},
                 Case{true, true, true, false}}) {
    AppConstant::isAdInGameplay = c.inGameplay;
    game.Backend().platform.SetNetworkReachable(c.online);
    Ui().isAdLoad = c.due;
    Ads().interstitialDelayTimer = 100.0f;
    game.StepSeconds(1);
    EXPECT_EQ(Ads().interstitialDelayTimer < 100.0f, c.counts) << c.inGameplay << c.online << c.due;
  }
}

TEST_F(AdPacing, ReachingExactlyZeroMakesTheInterstitialDue) {
  // One frame's worth of time, so a single step lands exactly on zero; a check for below zero
  // would leave the interstitial waiting another frame.
  Ads().interstitialDelayTimer = static_cast<float>(1.0 / 60.0);
  game.Step();
  EXPECT_EQ(Ads().interstitialDelayTimer, 0.0f);
  EXPECT_TRUE(Ui().isAdLoad);
}

TEST_F(AdPacing, ADueLoadedInterstitialComesAfterTheNextMergeWithACountdownOfThreeTwoOne) {
  LoadInterstitial();
  Ads().interstitialDelayTimer = 0.01f;
  game.Step();
  ASSERT_TRUE(Ui().isAdLoad);
  EXPECT_FALSE(CountdownVisible()) << "not before a merge";
  std::vector<engine::BigInteger> before = game.Values();
  game.Drag({0, 1});
  for (int frame = 0; frame < 120 && !CountdownVisible(); ++frame) game.Step();
  EXPECT_NE(game.Values(), before);
  ASSERT_TRUE(CountdownVisible());
  EXPECT_TRUE(AppConstant::isGameplayInterAdShowing);
  EXPECT_TRUE(AppConstant::isUiActive) << "the board takes no touches";
  // Each number for 0.66 s (the first frame at or after it).
  std::vector<std::string> seen;
  // The text is recorded only when it changes, so the forty or so frames of one number give one
  // entry. The limit of 240 frames ends the loop if the panel stays up.
  for (int frame = 0; frame < 240 && CountdownVisible(); ++frame) {
    if (seen.empty() || seen.back() != CountdownText()) seen.push_back(CountdownText());
    game.Step();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(Shown(), 1);
  EXPECT_FALSE(CountdownVisible());
  EXPECT_FALSE(AppConstant::isUiActive);
  EXPECT_FALSE(Ui().isAdLoad);
  EXPECT_TRUE(Ui().isAdLoadForHigestBlock);
  EXPECT_EQ(Countdown().dummytext, 3);
  EXPECT_NEAR(Ads().interstitialDelayTimer, 150.0f, 1.0f);
}

TEST_F(AdPacing, TheCountdownTakesAboutTwoSeconds) {
  LoadInterstitial();
  Ui().isAdLoad = true;
  Ui().CheckAdifShown();
  game.StepSeconds(1.97);
  EXPECT_EQ(Shown(), 0);
  game.StepSeconds(0.03);
  EXPECT_EQ(Shown(), 1);
}

// The due flag outlasts a merge without a loaded ad and a merge made offline, so the third merge
// can still start the countdown.
TEST_F(AdPacing, ADueInterstitialNotLoadedYetIsTriedAfterEachLaterMerge) {
  Ui().isAdLoad = true;
  Merge(1);
  EXPECT_FALSE(CountdownVisible());
  EXPECT_TRUE(Ui().isAdLoad) << "still due";
  LoadInterstitial();
  game.Backend().platform.SetNetworkReachable(false);
  Merge(2);
  EXPECT_FALSE(CountdownVisible()) << "offline";
  game.Backend().platform.SetNetworkReachable(true);
  game.StepSeconds(0.6);  // back online: initialised again, so every format loads anew
  EXPECT_FALSE(Ads().isInterAdLoaded());
  LoadInterstitial();
  Merge(3);
  EXPECT_TRUE(CountdownVisible());
}

TEST_F(AdPacing, ACountdownThatFindsNoAdReloadsAndMovesOnAsIfShown) {
  LoadInterstitial();
  Ui().isAdLoad = true;
  Ui().CheckAdifShown();
  // Entering tutorial mode in mid-countdown makes the show discard the ready ad and request
  // another, so the countdown ends with nothing to show.
  game.Prefs().SetInt(AppConstant::isStartTutorial, 0);
  game.Ads().TakeJournal();
  game.StepSeconds(2.0);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(game.Ads().PendingLoads(AdFormat::Interstitial), 2) << "one left from the start, one reload";
  EXPECT_FALSE(Ui().isAdLoad);
  EXPECT_NEAR(Ads().interstitialDelayTimer, 150.0f, 0.1f);
  game.StepSeconds(10);
  EXPECT_TRUE(AppConstant::isGameplayInterAdShowing) << "until a later full-screen ad closes";
}

TEST_F(AdPacing, AfterARegularInterstitialMilestoneOnesWaitForTheHoldOff) {
  RegularInterstitial();
  LoadInterstitial();
  ASSERT_TRUE(Ui().isAdLoadForHigestBlock);
  Ui().ShowInterAdOnHighestBlock();
  EXPECT_EQ(Shown(), 0) << "held back";
  // The hold-off lasts 40 s. After 39.5 s and the few frames above it is still running; another
  // 0.6 s takes it past its end, where its timer is refilled for the next time.
  game.StepSeconds(39.5);
  Ui().ShowInterAdOnHighestBlock();
  EXPECT_EQ(Shown(), 0) << "still held back";
  game.StepSeconds(0.6);
  EXPECT_FALSE(Ui().isAdLoadForHigestBlock);
  EXPECT_EQ(Ui().highestBlockShowTimer, UiManager::kHoldOffSeconds);
  Ui().ShowInterAdOnHighestBlock();
  EXPECT_EQ(Shown(), 1);
}

TEST_F(AdPacing, ADueRegularInterstitialHoldsMilestoneOnesBack) {
  LoadInterstitial();
  Ui().isAdLoad = true;
  Ui().ShowInterAdOnHighestBlock();
  EXPECT_EQ(Shown(), 0);
}

TEST_F(AdPacing, AMilestoneInterstitialPushesTheRegularOneBackWhenItIsClose) {
  struct Case {
    float before;
    float after;
  };
  // Below 60 s the timer gains 40 s, so 30 becomes 70 and 59.5 becomes 99.5; at exactly 60 it is
  // left alone.
  for (Case c : {Case{30.0f, 70.0f}, Case{59.5f, 99.5f}, Case{60.0f, 60.0f}, Case{100.0f, 100.0f}}) {
    // The load comes before the timer is set because it steps a frame, which would count the timer
    // down and upset the exact comparison.
    LoadInterstitial();
    Ads().interstitialDelayTimer = c.before;
    Ui().ShowInterAdOnHighestBlock();
    EXPECT_EQ(Shown(), 1) << c.before;
    EXPECT_EQ(Ads().interstitialDelayTimer, c.after) << c.before;
    EXPECT_FALSE(Ui().isAdLoad);
    EXPECT_FALSE(Ui().isAdLoadForHigestBlock);
    game.Ads().Close();
    game.Step();
  }
}

TEST_F(AdPacing, OnlyAHighestBlockAbove4000AsksForAMilestoneInterstitial) {
  struct Case {
    int highest;
    bool asks;
  };
  // The limit itself does not ask: 4000 stays silent, and 4096 is the first power of two above it.
  for (Case c : {Case{2048, false}, Case{4000, false}, Case{4096, true}, Case{8192, true}}) {
    LoadInterstitial();
    game.Grid().highestValue = c.highest;
    Ui().highestBlockPanel->OnCloseEndAnimation();
    EXPECT_EQ(Shown(), c.asks ? 1 : 0) << c.highest;
    game.Ads().Close();
    game.StepSeconds(5);
  }
}

TEST_F(AdPacing, NoAppOpenAdWhileTheCountdownIsUp) {
  ASSERT_TRUE(game.Ads().Fill(AdFormat::AppOpen));
  LoadInterstitial();
  Ui().isAdLoad = true;
  Ui().CheckAdifShown();
  game.Step();
  // An app-open ad is loaded, and a return from the background would otherwise show it. Emptying
  // the journal here leaves only what the pause and resume cause.
  game.Ads().TakeJournal();
  game.World().ApplicationPause(true);
  game.World().ApplicationPause(false);
  for (const std::string& line : game.Ads().TakeJournal()) EXPECT_NE(line, "show app-open");
}

}  // namespace
}  // namespace tarnvelt

/*
 * Follows the power-up offer from the hammer button through the watch-ad button to the armed
 * hammer and the coin balance. A test loads a rewarded ad through the scripted network, opens the
 * offer, then decides whether the ad pays, closes early or fails to show. Smashing a tile
 * afterwards reveals who pays: the balance stays at 300 after a watched ad and drops by the price
 * of 100 after a coin purchase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "progression/reward_panel.hpp"
#include "screens/ui_manager.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using ads::AdFormat;
using test::ColumnsBoard;
using test::GameHarness;

// Equal numbers don't stand next to each other within a list, nor at the same position in both
// lists.
const std::vector<std::vector<int>> kColumns = {{512, 8, 4, 8, 4, 8, 4, 8}, {2, 16, 32, 64, 128, 16, 32, 64}};

// The watch-ad button of the power-up offer, end to end through the ad controller.
class RewardOffer : public ::testing::Test {
 protected:
  // The saved board, coins and prices are written before the start so that the game comes up with
  // them.
  void SetUp() override {
    game.SaveGame(ColumnsBoard(kColumns), "0");
    game.Prefs().SetInt(AppConstant::gameCoinsCount, 300);
    game.Prefs().SetInt(AppConstant::smashValue, 100);
    game.Prefs().SetInt(AppConstant::swipeValue, 100);
    game.Start();
    game.EnterGame();
  }

  int Coins() { return game.Prefs().GetInt(AppConstant::gameCoinsCount); }
  void LoadRewarded() {
    ASSERT_TRUE(game.Ads().Fill(AdFormat::Rewarded));
    game.Step();
  }
  // Opens the hammer offer and presses watch-ad.
  void WatchAdForTheHammer() {
    game.Click("GamePlayPanel/UseSmashPow");
    game.Step();
    game.Click("RewardPanel/WatchAd");
    game.Step();
  }
  // Smashes the tile in slot 9 and lets the payment fall due.
  void Smash() {
    game.Tap(9);
    game.StepSeconds(2.5);
  }

  GameHarness game;
};

TEST_F(RewardOffer, WithNoAdLoadedANoticeShowsAndNothingIsAsked) {
  // No ad is loaded in either pass, so the connection alone decides which notice appears: the
  // internet text when offline, the not-available text when online.
  for (bool online : {false, true}) {
    game.Backend().platform.SetNetworkReachable(online);
    game.Step();
    game.Ads().TakeJournal();
    WatchAdForTheHammer();
    EXPECT_TRUE(game.Visible(online ? "RewardPanel/AdNotAvailableText" : "RewardPanel/InternetText")) << online;
    EXPECT_TRUE(game.Visible("RewardPanel"));
    EXPECT_EQ(game.Ads().Showing(), std::nullopt);
    // Closes the offer and gives it time to go, so that the second pass opens it afresh and
    // doesn't see the first pass's notice.
    UiManager::uiManager->rewardPanel->CloseBtn();
    game.StepSeconds(3);
  }
}

TEST_F(RewardOffer, OfflineEvenALoadedAdIsNotShown) {
  LoadRewarded();
  // The connection is cut after the ad has loaded, so a ready ad alone must not be enough to show
  // it.
  game.Backend().platform.SetNetworkReachable(false);
  WatchAdForTheHammer();
  EXPECT_TRUE(game.Visible("RewardPanel/InternetText"));
  EXPECT_EQ(game.Ads().Showing(), std::nullopt);
}

TEST_F(RewardOffer, AWatchedAdArmsTheHammerAndThePlayerPaysNothing) {
  LoadRewarded();
  WatchAdForTheHammer();
  EXPECT_EQ(game.Ads().Showing(), AdFormat::Rewarded);
  EXPECT_TRUE(AppConstant::isWatchAdUsingPowerUp);
  game.StepSeconds(0.8);
  EXPECT_FALSE(game.Visible("RewardPanel")) << "the offer closed itself";
  // The reward comes before the close, and the hammer is checked after both. The early-close test
  // below leaves out this one call.
  ASSERT_TRUE(game.Ads().Reward(1));
  ASSERT_TRUE(game.Ads().Close());
  game.Step();
  EXPECT_TRUE(game.Grid().usingHamer);
  EXPECT_TRUE(game.Visible("HamerPowerPanel"));
  Smash();
  EXPECT_FALSE(game.Grid().usingHamer);
  EXPECT_EQ(Coins(), 300);
}

TEST_F(RewardOffer, AnAdClosedBeforeItsRewardArmsNothingAndLeavesNoFreePowerUp) {
  LoadRewarded();
  WatchAdForTheHammer();
  game.StepSeconds(0.8);
  // Closing without a reward must also clear the mark that the power-up is paid for by an ad. If
  // it stayed set, the hammer bought next would be free and the balance would end at 300 instead
  // of 300 - 100 = 200.
  ASSERT_TRUE(game.Ads().Close());
  game.Step();
  EXPECT_FALSE(game.Grid().usingHamer);
  EXPECT_EQ(Coins(), 300);
  // The next hammer, paid with coins, costs its price.
  game.Click("GamePlayPanel/UseSmashPow");
  game.Step();
  game.Click("RewardPanel/CoinBtn");
  game.StepSeconds(0.8);
  ASSERT_TRUE(game.Grid().usingHamer);
  Smash();
  EXPECT_EQ(Coins(), 200);
}

TEST_F(RewardOffer, AnAdThatFailsToShowArmsNothingAndIsLoadedAgain) {
  LoadRewarded();
  game.Ads().FailNextShow("Ad expired");
  // Emptied after the first load, so the last entry read below can only come from the press: the
  // failed show has to end in a new load request.
  game.Ads().TakeJournal();
  WatchAdForTheHammer();
  game.Step();
  EXPECT_FALSE(game.Grid().usingHamer);
  std::vector<std::string> journal = game.Ads().TakeJournal();
  EXPECT_EQ(journal.back(), "load rewarded tarnvelt-rewarded");
}

}  // namespace
}  // namespace tarnvelt

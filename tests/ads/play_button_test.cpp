/*
 * Checks how the Play button leads from the main menu into the game, with or without an
 * interstitial in between. The harness's scripted ad network does nothing by itself: a test fills
 * a load, closes an ad or makes a show fail, then steps a frame so that the game reacts. Its
 * journal lists the requests made to it, and taking the journal empties it, so a test takes it
 * just before the action it wants to observe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "board/app_constant.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/ui_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using ads::AdFormat;
using test::GameHarness;

// The main menu's Play button with the ad controller behind it.
class PlayButton : public ::testing::Test {
 protected:
  // Normal play is set before the start because with the tutorial still to be done the button
  // skips the ad.
  void SetUp() override {
    game.SetNormalPlay();
    game.Start();
    game.WaitForMenu();
    game.StepSeconds(0.6);
  }
  bool InGame() { return game.Visible("GamePlayPanel") && !game.Visible("MainMenuPanel"); }
  void LoadInterstitial() {
    ASSERT_TRUE(game.Ads().Fill(AdFormat::Interstitial));
    game.Step();
    game.Ads().TakeJournal();
  }
  void PressPlay() {
    game.Click("MainMenuPanel/PlayGame");
    game.Step();
  }

  GameHarness game;
};

TEST_F(PlayButton, WithAnInterstitialReadyTheGameFollowsOnlyWhenItCloses) {
  LoadInterstitial();
  PressPlay();
  EXPECT_EQ(game.Ads().Showing(), AdFormat::Interstitial);
  EXPECT_TRUE(AppConstant::isStartBtnAdShowing);
  // The ad is left open for three seconds to show that no timer moves the game on; closing it
  // does.
  game.StepSeconds(3);
  EXPECT_FALSE(InGame()) << "the menu waits for the ad";
  ASSERT_TRUE(game.Ads().Close());
  game.Step();
  EXPECT_TRUE(InGame());
  EXPECT_FALSE(AppConstant::isStartBtnAdShowing);
  // The reload comes before the switch to the game: still the menu's unit.
  const std::vector<std::string> journal = game.Ads().TakeJournal();
  EXPECT_EQ(journal.back(), "load interstitial tarnvelt-interstitial-menu");
}

TEST_F(PlayButton, AnInterstitialThatFailsToShowStillLeadsIntoTheGame) {
  LoadInterstitial();
  // The failure is set up ahead of the press and applies to the next show. The menu must not stay
  // waiting for a close that won't come.
  game.Ads().FailNextShow("Ad expired");
  PressPlay();
  game.Step();
  EXPECT_TRUE(InGame());
  EXPECT_FALSE(AppConstant::isStartBtnAdShowing);
}

// Covers two separate reasons for skipping the ad: the tutorial is done but nothing is loaded, or
// an ad is loaded but the tutorial isn't done. It builds its own harness for each, since the
// fixture fixes normal play before a test can choose.
TEST(PlayButtonAtOnce, WithNoInterstitialReadyOrBeforeTheTutorialIsDoneTheGameFollowsAtOnce) {
  for (bool tutorialDone : {true, false}) {
    GameHarness fresh;
    if (tutorialDone) fresh.SetNormalPlay();
    fresh.Start();
    fresh.WaitForMenu();
    fresh.StepSeconds(0.6);
    if (!tutorialDone) {
      ASSERT_TRUE(fresh.Ads().Fill(AdFormat::Interstitial));
      fresh.Step();
    }
    fresh.Ads().TakeJournal();
    fresh.Click("MainMenuPanel/PlayGame");
    fresh.Step();
    for (const std::string& line : fresh.Ads().TakeJournal()) EXPECT_NE(line, "show interstitial") << tutorialDone;
    engine::GameObject* screen = fresh.World().Find("Canvas/GamePlayPanel");
    EXPECT_TRUE(screen && screen->ActiveInHierarchy()) << tutorialDone;
    EXPECT_FALSE(AppConstant::isStartBtnAdShowing);
  }
}

// The measurements' start in play: the menu's first showing goes on into the game by itself,
// with no ad first, and the menu comes back as usual later.
TEST(PlayAtOnce, TheMenusFirstShowingGoesOnIntoTheGameWithoutAnAd) {
  GameHarness game(GameHarness::kSeed, AdNetworkChoice::House);
  game.SetNormalPlay();
  game.Start();
  // Has to be set after the start, when the manager and its panel exist, and before the menu's
  // first showing, which is the one that acts on it.
  UiManager::uiManager->mainmenuPanel->playAtOnce = true;
  game.WaitForMenu();
  game.Step();
  EXPECT_TRUE(game.Visible("GamePlayPanel"));
  EXPECT_FALSE(game.Visible("MainMenuPanel"));
  EXPECT_FALSE(AppConstant::isUiActive) << "the board takes input";
  game.StepSeconds(2);
  engine::GameObject* card = game.World().Find("HouseAdCard");
  EXPECT_FALSE(card && card->ActiveInHierarchy()) << "no ad card";
  EXPECT_FALSE(AppConstant::isStartBtnAdShowing);

  UiManager::uiManager->mainmenuPanel->MoveToMainMenu();
  game.StepSeconds(2);
  EXPECT_TRUE(game.Visible("MainMenuPanel")) << "a later showing stays";
}

}  // namespace
}  // namespace tarnvelt

/*
 * Runs the ads manager against the built-in house ad network and checks what the player sees: the
 * banner strip, the interstitial card and the rewarded card with its countdown. Ads load after a
 * simulated latency, so the tests step game time past that latency before they expect an ad.
 * Results are read from the manager's loaded flags, from scene objects found by path, and from
 * captured log lines. The shared set-up enters the game and lets the next interstitial load, so a
 * test starts with the formats ready and an empty log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ads/ads_manager.hpp"
#include "backends/render/draw_list.hpp"
#include "backends/render/ui_hit_test.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "support/game_harness.hpp"
#include "support/log_capture.hpp"

namespace tarnvelt {
namespace {

using backends::HouseAdSettings;
using engine::LogLevel;
using test::GameHarness;
using test::LogCapture;

// Two boxes overlap when, on both axes, twice the distance between centres is less than the sum of
// the sizes. The comparison is strict, so boxes that only touch don't count: heights 48 and 100
// with centres 74 apart give 148 < 148, which is false.
bool Overlap(const backends::ScreenRect& a, const backends::ScreenRect& b) {
  return std::fabs(a.centre.x - b.centre.x) * 2.0f < a.size.x + b.size.x &&
         std::fabs(a.centre.y - b.centre.y) * 2.0f < a.size.y + b.size.y;
}

void ForEachObject(engine::GameObject& object, const std::function<void(engine::GameObject&)>& visit) {
  visit(object);
  for (const auto& child : object.Children()) ForEachObject(*child, visit);
}

// The waits are built from the network's own loadLatency plus a tenth of a second, so they still
// hold if the default latency changes.
class HouseAds : public ::testing::Test {
 protected:
  void SetUp() override {
    game.SetNormalPlay();
    game.Start();
    game.StepSeconds(0.5 + game.HouseAds()->settings.loadLatency + 0.1);
    game.EnterGame();
    // The play button's interstitial came first: its successor loads.
    game.StepSeconds(game.HouseAds()->settings.loadLatency + 0.1);
    // Entering the game has already shown and closed an interstitial. Without this, its log lines
    // would add to the exact counts the tests make.
    log.Clear();
  }

  AdsManager& Ads() { return *AdsManager::adsManager; }
  engine::GameObject* Find(const std::string& path) { return game.World().Find(path); }
  bool Visible(const std::string& path) {
    engine::GameObject* object = Find(path);
    return object && object->ActiveInHierarchy();
  }
  void Click(const std::string& path) {
    engine::GameObject* object = Find(path);
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // statement.
    ASSERT_TRUE(object && object->ActiveInHierarchy()) << path;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << path;
  }

  LogCapture log;
  // Declared after the log, so the capture is in place before the game is built and outlasts it
  // when the members are destroyed in reverse order.
  GameHarness game{GameHarness::kSeed, AdNetworkChoice::House};
};

TEST_F(HouseAds, EveryFormatLoadsWithoutANetworkOfItsOwn) {
  EXPECT_TRUE(Ads().isInterAdLoaded());
  EXPECT_TRUE(Ads().isRewardAdLoaded());
  EXPECT_TRUE(Ads().IsAdAvailable());
  EXPECT_TRUE(Visible("HouseBanner"));
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(HouseAds, TheBannerIsAThinStripBelowTheBoardAndEveryButton) {
  const backends::ScreenRect strip = backends::RectOf(*Find("HouseBanner"));
  EXPECT_LE(strip.size.y, 48.0f);
  // Screen y grows downwards, so the strip's lower edge is its centre plus half its height, and
  // the bottom of the screen is the screen's full height.
  EXPECT_FLOAT_EQ(strip.centre.y + strip.size.y / 2.0f, game.World().ScreenSize().y) << "at the bottom edge";
  int checked = 0;
  ForEachObject(*Find("Canvas"), [&](engine::GameObject& object) {
    if (!object.GetComponent<engine::Button>() && !object.GetComponent<Tile>()) return;
    ++checked;
    EXPECT_FALSE(Overlap(strip, backends::RectOf(object))) << object.Path();
  });
  // Keeps the overlap check from passing on nothing: if the walk found no buttons or tiles, the
  // loop above would have tested no object at all.
  EXPECT_GT(checked, 40) << "the tiles and the buttons";
}

// A new banner spends the frame it loads in out of sight below the screen, so that a renderer
// can have its line ready before it shows, and is at the bottom edge from the next frame on.
TEST_F(HouseAds, ANewBannerShowsFromTheFrameAfterItLoads) {
  engine::GameObject* const old = Find("HouseBanner");
  ASSERT_NE(old, nullptr);
  Ads().LoadBannerAd();
  engine::GameObject* strip = old;
  // Stops on the first frame in which the path leads to a different object, so the position is
  // read in the very frame the new strip appears. The 120-frame cap ends the loop if no
  // replacement comes, and the asserts below then report it.
  for (int frame = 0; frame < 120 && strip == old; ++frame) {
    game.Step();
    strip = Find("HouseBanner");
  }
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(strip, old) << "the new ad replaced the strip";
  const float bottom = game.World().ScreenSize().y;
  const backends::ScreenRect first = backends::RectOf(*strip);
  EXPECT_GE(first.centre.y - first.size.y / 2.0f, bottom) << "out of sight";
  game.Step();
  const backends::ScreenRect next = backends::RectOf(*Find("HouseBanner"));
  EXPECT_FLOAT_EQ(next.centre.y + next.size.y / 2.0f, bottom) << "at the bottom edge";
}

TEST_F(HouseAds, AnInterstitialCardClosesAtOnceAndTheNextOneLoads) {
  Ads().ShowInterstitialAd();
  game.Step();
  ASSERT_TRUE(Visible("HouseAdCard/CloseBtn"));
  EXPECT_NE(Find("HouseAdCard/Title")->GetComponent<engine::Text>()->GetText(), "");
  EXPECT_EQ(backends::ButtonAt(game.World(), Find("Canvas")->ScreenPosition()), nullptr) << "the card covers the game";
  // The same tile is pressed twice, under the card and after it has closed. The second press
  // taking effect shows that the card, and not the tile or the board's state, stopped the first.
  // The release in between ends the first touch.
  game.PressTile(12);
  game.Step(2);
  EXPECT_FALSE(game.Grid().click) << "the board takes no touch through the card";
  game.Release();
  game.Step();
  Click("HouseAdCard/CloseBtn");
  game.Step(2);
  EXPECT_EQ(Find("HouseAdCard"), nullptr);
  game.PressTile(12);
  game.Step(2);
  EXPECT_TRUE(game.Grid().click) << "and takes them again once it is gone";
  game.Release();
  EXPECT_EQ(log.Count(LogLevel::Info, "Interstitial ad full screen content closed."), 1);
  game.StepSeconds(game.HouseAds()->settings.loadLatency + 0.1);
  EXPECT_TRUE(Ads().isInterAdLoaded());
}

TEST_F(HouseAds, ARewardedCardCountsDownThenPaysAndOnlyThenCanBeClosed) {
  // Argument 2 is the offer that arms the hammer, seen here through usingHamer.
  Ads().ShowRewardedAd(2);
  game.Step();
  engine::Text& countdown = *Find("HouseAdCard/Countdown")->GetComponent<engine::Text>();
  EXPECT_EQ(countdown.GetText(), "Reward in 5 s");
  EXPECT_FALSE(Visible("HouseAdCard/CloseBtn"));
  game.StepSeconds(1.0);
  EXPECT_EQ(countdown.GetText(), "Reward in 4 s");
  // Brings the card to about 4.9 of its 5 seconds, just before the reward. The 0.2 seconds below
  // carry it past the end, so the reward and the close button are pinned to that moment.
  game.StepSeconds(3.9);
  EXPECT_FALSE(game.Grid().usingHamer);
  EXPECT_FALSE(Visible("HouseAdCard/CloseBtn"));
  game.StepSeconds(0.2);
  EXPECT_TRUE(game.Grid().usingHamer);
  EXPECT_TRUE(Visible("HouseAdCard/CloseBtn"));
  EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad rewarded the user. Type: power-up, amount: 1."), 1);
  Click("HouseAdCard/CloseBtn");
  game.Step(2);
  EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad full screen content closed."), 1);
}

// Works through three cases: no fill, a load that fails, and an ad that loads but can't be shown.
// The first two end with a load error, and only the third goes on to ShowRewardedAd, which must
// log one error and leave no card.
TEST_F(HouseAds, FillRateLatencyAndFailureModesAreSettings) {
  struct Case {
    double fillRate;
    HouseAdSettings::Failure failure;
    const char* loadError;  // null: loads are filled
    bool showFails;
  };
  const Case cases[] = {
      {0.0, HouseAdSettings::Failure::None, "Rewarded ad failed to load an ad with error : No fill", false},
      {1.0, HouseAdSettings::Failure::Load, "Rewarded ad failed to load an ad with error : The house network", false},
      {1.0, HouseAdSettings::Failure::Show, nullptr, true},
  };
  for (const Case& c : cases) {
    HouseAdSettings& settings = game.HouseAds()->settings;
    // Goes back to the defaults first, so that a case doesn't inherit the fill rate or failure
    // mode of the one before it.
    settings = HouseAdSettings{};
    settings.fillRate = c.fillRate;
    settings.failure = c.failure;
    settings.loadLatency = 2.0;
    log.Clear();
    // A rewarded ad may already be loaded from the set-up. Asking again must drop it, as the check
    // at 1.9 of the 2.0 seconds expects nothing loaded; at 2.1 seconds the outcome is known.
    Ads().LoadRewardedAd();
    game.StepSeconds(1.9);
    EXPECT_FALSE(Ads().isRewardAdLoaded()) << "still loading";
    game.StepSeconds(0.2);
    EXPECT_EQ(Ads().isRewardAdLoaded(), c.loadError == nullptr);
    if (c.loadError) {
      EXPECT_EQ(log.Count(LogLevel::Error, c.loadError), 1) << c.loadError;
      continue;
    }
    Ads().ShowRewardedAd(1);
    game.Step();
    EXPECT_EQ(Find("HouseAdCard"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Rewarded ad failed to open full screen content with error : "), 1);
  }
}

// A card that holds still gives the renderer nothing new to draw.
TEST_F(HouseAds, AStillCardLeavesTheDrawListUnchanged) {
  Ads().ShowInterstitialAd();
  game.StepSeconds(0.5);
  backends::DrawList first;
  first.Build(game.World());
  game.StepSeconds(2.0);
  backends::DrawList later;
  later.Build(game.World());
  EXPECT_EQ(first.Signature(), later.Signature());
  // A rewarded card's countdown is drawn anew each second.
  Click("HouseAdCard/CloseBtn");
  game.Step(2);
  Ads().ShowRewardedAd(0);
  // Half a second in, 4.5 seconds remain and the text reads 5 s. One second later 3.5 remain and
  // it reads 4 s, so the two signatures have to differ.
  game.StepSeconds(0.5);
  first.Build(game.World());
  game.StepSeconds(1.0);
  later.Build(game.World());
  EXPECT_NE(first.Signature(), later.Signature());
}

}  // namespace
}  // namespace tarnvelt

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;
using test::GameHarness;

class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start();
    game.EnterGame();
  }

  // Steps until the condition holds; fails after `seconds`.
  void StepUntil(const std::function<bool()>& condition, double seconds, const char* what) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      if (condition()) return;
      game.Step();
    }
    ADD_FAILURE() << "never: " << what;
  }
  // Until step `n` has set out its tiles and waits for the player.
  void WaitForStep(int n) {
    StepUntil(
        [&] {
          return game.Visible("TutorialManager") && game.Grid().currTutorialNum == n &&
                 game.Prefs().GetInt(AppConstant::isCurrTutorialEnded) == 0 && game.Grid().tiles[0] &&
                 !game.Grid().tiles[0]->Object().Destroyed() && ShownTiles().size() < 40;
        },
        5.0, "the step starts");
    game.Step();
  }
  std::vector<int> ShownTiles() {
    std::vector<int> shown;
    for (int x = 0; x < GridHolder::kTileCount; ++x) {
      if (game.Grid().tiles[x]->Object().ActiveSelf()) shown.push_back(x);
    }
    return shown;
  }
  std::string Heading() {
    return game.World().Find("Canvas/TutorialManager/HeadingText")->GetComponent<engine::Text>()->GetText();
  }
  // Releases a chain and lets the gate and the merge work on it.
  void DragAndSettle(const std::vector<int>& slots) {
    game.Drag(slots);
    game.Step(20);
  }

  GameHarness game;
};

TEST_F(Tutorial, IsPlayedThroughAndEndsInANormalRandomGameSavedAsSuch) {
  WaitForStep(0);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::gameCoinsCount), 300);
  EXPECT_TRUE(game.Visible("TutorialManager"));
  EXPECT_FALSE(game.Visible("GamePlayPanel/CoinBar")) << "the coin bar waits for the end";
  EXPECT_FALSE(game.Visible("GamePlayPanel/SettingBtn"));
  EXPECT_FALSE(AppConstant::isUiActive);
  EXPECT_EQ(Heading(), "Link equal numbers");
  EXPECT_EQ(ShownTiles(), (std::vector<int>{19, 20}));
  EXPECT_EQ(game.TileValue(19), 2);

  // Pause and settings wait for the tutorial to end.
  game.Click("GamePlayPanel/PauseBtn");
  game.Step();
  EXPECT_FALSE(game.Visible("PausePanel"));

  // The hand shows the chain: it appears on the first tile and glides to the second.
  game.StepSeconds(0.8);
  engine::GameObject& hand = *game.World().Find("Canvas/TutorialManager/BoardFrame/Hand");
  ASSERT_TRUE(hand.ActiveSelf());
  const engine::Vec3 first = game.Grid().tiles[19]->Object().position;
  const engine::Vec3 second = game.Grid().tiles[20]->Object().position;
  game.StepSeconds(0.3);
  EXPECT_GT(hand.position.y, first.y);
  EXPECT_LT(hand.position.y, second.y);

  Tile* last = game.Grid().tiles[20];
  DragAndSettle({19, 20});
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isCurrTutorialEnded), 1);
  EXPECT_EQ(last->num, 4) << "the chain merged into its last tile";

  // A chain shorter than the step's is taken apart; a tile that breaks the rule is refused.
  WaitForStep(1);
  EXPECT_EQ(Heading(), "Keep the chain going");
  EXPECT_EQ(ShownTiles(), (std::vector<int>{11, 19, 27}));
  DragAndSettle({11, 19});
  EXPECT_EQ(game.Grid().selectedTiles, 0);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isCurrTutorialEnded), 0);
  EXPECT_EQ(game.TileValue(11), 2) << "nothing merged";
  game.PressTile(19);
  game.Step(2);
  game.MoveToTile(27);  // 2 then 4: the first two must be equal
  game.Step(2);
  EXPECT_EQ(game.Grid().selectedTiles, 1);
  game.Release();
  game.Step(10);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isCurrTutorialEnded), 0);
  last = game.Grid().tiles[27];
  DragAndSettle({11, 19, 27});
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isCurrTutorialEnded), 1);
  EXPECT_EQ(last->num, 8);

  WaitForStep(2);
  EXPECT_EQ(ShownTiles(), (std::vector<int>{12, 19, 26, 27, 28}));
  DragAndSettle({12, 19, 26, 27, 28});
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isCurrTutorialEnded), 1);

  // The hammer step: the swap button does nothing, the hammer is armed without an offer.
  WaitForStep(3);
  EXPECT_EQ(Heading(), "The hammer");
  EXPECT_TRUE(game.World().Find("Canvas/GamePlayPanel/UseSmashPow/TutAnim")->GetComponent<engine::Image>()->Enabled());
  EXPECT_TRUE(game.Visible("GamePlayPanel/UseSmashPow/TutHand"));
  game.Click("GamePlayPanel/UseSwapPow");
  EXPECT_FALSE(game.Grid().usingSwap1st);
  game.Click("GamePlayPanel/UseSmashPow");
  EXPECT_TRUE(game.Grid().usingHamer);
  EXPECT_FALSE(game.Visible("RewardPanel"));
  EXPECT_FALSE(game.Visible("GamePlayPanel/UseSmashPow/TutHand"));
  game.StepSeconds(0.4);
  EXPECT_TRUE(hand.ActiveSelf()) << "the hand points at the tile to smash";
  game.Tap(19);
  StepUntil([&] { return game.Prefs().GetInt(AppConstant::isCurrTutorialEnded) == 1; }, 3.0, "the smash ends the step");
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::gameCoinsCount), 300) << "the tutorial's power-ups are free";

  WaitForStep(4);
  EXPECT_EQ(Heading(), "The swap");
  game.Click("GamePlayPanel/UseSwapPow");
  EXPECT_TRUE(game.Grid().usingSwap1st);
  game.StepSeconds(0.4);
  const BigInteger a = game.TileValue(19);
  const BigInteger b = game.TileValue(27);
  game.Tap(19);
  game.Step(2);
  game.Tap(27);
  StepUntil([&] { return game.Prefs().GetInt(AppConstant::isCurrTutorialEnded) == 1; }, 2.0, "the swap ends the step");
  EXPECT_EQ(game.TileValue(19), b);
  EXPECT_EQ(game.TileValue(27), a);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::gameCoinsCount), 300);

  // The end: a normal random board in progress, saved, and the game screen as usual.
  StepUntil([&] { return game.Prefs().GetInt(AppConstant::isStartTutorial) == 1; }, 3.0, "the tutorial ends");
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isStartFromZero), 1);
  game.Step();
  EXPECT_FALSE(game.Visible("TutorialManager"));
  EXPECT_TRUE(game.Visible("GamePlayPanel/CoinBar"));
  EXPECT_TRUE(game.Visible("GamePlayPanel/SettingBtn"));
  for (const BigInteger& value : game.Values()) {
    EXPECT_GE(value, 2);
    EXPECT_LE(value, 64);
  }
  EXPECT_EQ(ShownTiles().size(), 40u);
  game.StepSeconds(1.1);
  std::string expected;
  for (const BigInteger& value : game.Values()) expected += (expected.empty() ? "" : ",") + engine::ToDecimal(value);
  EXPECT_EQ(game.Prefs().GetString(AppConstant::saveTilesNum), expected);
  game.Click("GamePlayPanel/PauseBtn");
  game.Step();
  EXPECT_TRUE(game.Visible("PausePanel")) << "pause works once the tutorial is over";
}

TEST_F(Tutorial, AChainTooLongThroughHiddenTilesIsCutBackToTheStepsLength) {
  WaitForStep(0);
  // A hidden tile still takes part in a chain: make the one above the second 2 a 4.
  game.Grid().tiles[21]->SetNum("", 2);
  Tile* second = game.Grid().tiles[20];
  Tile* hidden = game.Grid().tiles[21];
  game.Drag({19, 20, 21});
  game.Step(10);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isCurrTutorialEnded), 1);
  EXPECT_EQ(second->num, 4) << "cut back to 19, 20 and merged";
  EXPECT_EQ(hidden->num, 4) << "the hidden tile was let go";
}

}  // namespace
}  // namespace tarnvelt

/*
 * Drives the hammer and swap power-ups through the real screens and checks values, panels, sounds
 * and coins. The fixture starts a saved game with 300 coins and both prices at 100; a test then
 * usually arms a mode through the offer, taps board slots and lets game time pass. Slots are
 * numbered column by column, eight to a column from the bottom, so column 1 is slots 8 to 15.
 * Waiting times matter: the hammer's charge lands about a second after its hit, so a balance read
 * too early still shows the old amount.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "progression/reward_panel.hpp"
#include "screens/ui_manager.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;
using test::ColumnsBoard;
using test::GameHarness;

// Column 0 holds the crowned 512; column 1 the tiles the power-ups work on.
const std::vector<std::vector<int>> kColumns = {{512, 8, 4, 8, 4, 8, 4, 8}, {2, 16, 32, 64, 128, 16, 32, 64}};

// Each test gets its own fixture object from GoogleTest, and with it a fresh harness and a game
// started again from the same board.
class PowerUps : public ::testing::Test {
 protected:
  // The save and the preferences are written before Start, so the game comes up with them instead
  // of its defaults. The last call discards the sounds made on the way in, so a test's TakeSounds
  // begins at its own first action.
  void SetUp() override {
    game.SaveGame(ColumnsBoard(kColumns), "0");
    game.Prefs().SetInt(AppConstant::gameCoinsCount, 300);
    game.Prefs().SetInt(AppConstant::smashValue, 100);
    game.Prefs().SetInt(AppConstant::swipeValue, 100);
    game.Start();
    game.EnterGame();
    game.Step(20);
    game.TakeSounds();
  }

  // Reads the stored balance rather than a label on the screen, so a charge counts here at the
  // moment it is written.
  int Coins() { return game.Prefs().GetInt(AppConstant::gameCoinsCount); }
  // Opens the offer from the game screen's button and pays with coins.
  void ArmWithCoins(const char* button) {
    // Both clicks go through named buttons, so the offer's own checks run as they do for a player.
    // The 0.8 s at the end lets the offer finish closing; until then the board does not have the
    // taps.
    game.Click(std::string("GamePlayPanel/") + button);
    game.Step();
    // A fatal assertion ends this helper but not the test that called it, which carries on without
    // an armed mode.
    ASSERT_TRUE(game.Visible("RewardPanel/CoinBtn"));
    game.Click("RewardPanel/CoinBtn");
    game.StepSeconds(0.8);
  }
  // Lists a column from the bottom up. For c = 1 it reads slots 8 to 15, which at the start are 2,
  // 16, 32, 64, 128, 16, 32, 64.
  std::vector<BigInteger> Column(int c) {
    std::vector<BigInteger> values;
    for (int r = 0; r < 8; ++r) values.push_back(game.TileValue(c * 8 + r));
    return values;
  }

  GameHarness game;
};

TEST_F(PowerUps, TheCrownedTileRefusesTheHammerThenAnotherTileIsSmashed) {
  std::vector<std::string> log;
  // The sink writes into the local log by reference, so it has to be removed before this test
  // returns.
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
  ArmWithCoins("UseSmashPow");
  EXPECT_TRUE(game.Grid().usingHamer);
  EXPECT_FALSE(game.Visible("RewardPanel"));
  EXPECT_FALSE(game.Visible("GamePlayPanel"));
  EXPECT_TRUE(game.Visible("HamerPowerPanel"));
  EXPECT_FALSE(AppConstant::isUiActive) << "the board takes the tap";

  // Slot 0 holds the 512. The refusal must leave the mode armed, keep the value, log a line and
  // play TileBack once, since the same arming is used for the next tap.
  game.Tap(0);
  game.Step(2);
  EXPECT_TRUE(game.Grid().usingHamer) << "still armed";
  EXPECT_EQ(game.TileValue(0), 512);
  EXPECT_NE(std::find(log.begin(), log.end(), "kingValue Can't be destroyed"), log.end());
  std::vector<std::string> sounds = game.TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "TileBack"), 1);
  engine::Log::RemoveSink(sink);

  // Bottom row: the seven above fall one row and one new tile drops into the top cell.
  std::vector<BigInteger> before = Column(1);
  // Slot 8 holds the 2. Once it is gone the column reads 16, 32, 64, 128, 16, 32, 64 and a new
  // tile, so the first seven values after must equal the last seven before.
  game.Tap(8);
  game.StepSeconds(1.3);
  sounds = game.TakeSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "HammerHit"), 1);
  EXPECT_FALSE(game.Grid().usingHamer);
  EXPECT_TRUE(game.Visible("GamePlayPanel"));
  EXPECT_FALSE(game.Visible("HamerPowerPanel"));
  std::vector<BigInteger> after = Column(1);
  EXPECT_EQ(std::vector<BigInteger>(after.begin(), after.begin() + 7), std::vector<BigInteger>(before.begin() + 1, before.end()));
  EXPECT_EQ(Coins(), 300) << "the price is taken a second after the hit";
  // This makes 2.3 s since the tap, which is past the delayed charge: 300 - 100 = 200.
  game.StepSeconds(1.0);
  EXPECT_EQ(Coins(), 200);
  EXPECT_EQ(game.Grid().totalSumCount, 0) << "no points for a power-up";
  // The values have moved down, and each tile object must also be resting at its own slot's cell,
  // with nothing left halfway through the fall.
  for (int x = 8; x < 16; ++x) EXPECT_EQ(game.Grid().tiles[x]->Object().position, GridHolder::CellPosition(1, x - 8));
}

TEST_F(PowerUps, SmashingTheTopTileLeavesTheColumnBelow) {
  ArmWithCoins("UseSmashPow");
  std::vector<BigInteger> before = Column(1);
  // Slot 15 is row 7, the top of column 1. Nothing lies above it to fall, so the seven below keep
  // their values and the top cell alone is refilled.
  game.Tap(15);
  game.StepSeconds(2.5);
  std::vector<BigInteger> after = Column(1);
  EXPECT_EQ(std::vector<BigInteger>(after.begin(), after.begin() + 7), std::vector<BigInteger>(before.begin(), before.begin() + 7));
  // The new tile's exact value is not fixed by the test, so just its upper bound is checked.
  EXPECT_LE(after[7], 64);
  game.StepSeconds(0.5);
  std::string saved = game.Prefs().GetString(AppConstant::saveTilesNum);
  std::string expected;
  // Rebuilds the save string from the live board: a comma goes before each value except the first,
  // as the string is still empty then.
  for (const auto& value : game.Values()) expected += (expected.empty() ? "" : ",") + engine::ToDecimal(value);
  EXPECT_EQ(saved, expected);
}

TEST_F(PowerUps, ASwapExchangesTwoValuesAndCosts) {
  ArmWithCoins("UseSwapPow");
  ASSERT_TRUE(game.Grid().usingSwap1st);
  // The first tap selects slot 8 and moves the mode from usingSwap1st to usingSwap2nd. Nothing is
  // exchanged or charged yet; the selection sprite is the visible sign.
  game.Tap(8);
  game.Step(2);
  EXPECT_TRUE(game.Grid().usingSwap2nd);
  EXPECT_TRUE(game.Grid().tiles[8]->swapSelectedSPrite->Enabled());
  std::vector<std::string> sounds = game.TakeSounds();
  // The whole list is compared, so an additional sound would fail too. Arming takes two button
  // presses but leaves one ButtonClick.
  EXPECT_EQ(sounds, (std::vector<std::string>{"ButtonClick", "TileBack"}));

  game.Tap(9);
  // A swap is charged sooner than a hammer hit: 0.6 s is enough for the exchange, the end of the
  // mode and the 100 coins.
  game.StepSeconds(0.6);
  EXPECT_EQ(game.TileValue(8), 16);
  EXPECT_EQ(game.TileValue(9), 2);
  EXPECT_FALSE(game.Grid().tiles[8]->swapSelectedSPrite->Enabled());
  EXPECT_FALSE(game.Grid().usingSwap2nd);
  EXPECT_EQ(Coins(), 200);
  EXPECT_TRUE(game.Visible("GamePlayPanel"));
  EXPECT_EQ(game.Grid().tiles[8]->Object().scale, (engine::Vec3{1, 1, 1}));
}

// Slots 9 and 13 both hold 16, so the column looks the same afterwards and the balance is the one
// trace of the swap. The price depends on two different slots being chosen, not on the values
// differing.
TEST_F(PowerUps, SwappingEqualValuesStillCosts) {
  ArmWithCoins("UseSwapPow");
  game.Tap(8 + 1);   // 16
  game.Step(2);
  game.Tap(8 + 5);   // 16
  game.StepSeconds(0.6);
  EXPECT_EQ(Column(1), (std::vector<BigInteger>{2, 16, 32, 64, 128, 16, 32, 64}));
  EXPECT_EQ(Coins(), 200);
}

// The second tap on slot 10 withdraws the selection. That ends both swap stages, clears the sprite
// and the selected count, and returns to the game screen with the 300 coins untouched.
TEST_F(PowerUps, TheSameTileTwiceCancelsTheSwapForFree) {
  ArmWithCoins("UseSwapPow");
  game.Tap(10);
  game.Step(2);
  game.Tap(10);
  game.StepSeconds(1.2);
  EXPECT_FALSE(game.Grid().usingSwap1st || game.Grid().usingSwap2nd);
  EXPECT_FALSE(game.Grid().tiles[10]->swapSelectedSPrite->Enabled());
  EXPECT_FALSE(game.Visible("SwapPowerPanel"));
  EXPECT_TRUE(game.Visible("GamePlayPanel"));
  EXPECT_EQ(Coins(), 300);
  EXPECT_EQ(game.Grid().selectedTiles, 0);
}

TEST_F(PowerUps, ClosingTheModePanelCancelsWithoutCharge) {
  ArmWithCoins("UseSmashPow");
  game.Click("HamerPowerPanel/CloseBtn");
  game.Step();
  EXPECT_FALSE(game.Grid().usingHamer);
  EXPECT_TRUE(game.Visible("GamePlayPanel/UseSmashPow"));
  EXPECT_TRUE(game.World().Find("Canvas/GamePlayPanel/UseSwapPow")->GetComponent<engine::Button>()->interactable);
  // Slot 9 would be smashed if the hammer were still armed. The 2.5 s wait outlasts the hit and
  // its delayed charge, so a late one would show in the value or the balance.
  game.Tap(9);
  game.StepSeconds(2.5);
  EXPECT_EQ(game.TileValue(9), 16) << "a plain tap again";
  EXPECT_EQ(Coins(), 300);
}

TEST_F(PowerUps, PricesComeOffTheBalanceUntilTheOfferRunsOutOfCoins) {
  const char* sequence[] = {"UseSmashPow", "UseSwapPow", "UseSmashPow"};
  std::vector<int> balances;
  int tile = 9;
  // Each turn waits out its own charge before the next offer opens: 2.5 s for the hammer and 0.6 s
  // for the swap. The next offer therefore sees the reduced balance, 300 to 200 to 100 to 0.
  for (const char* power : sequence) {
    ArmWithCoins(power);
    if (std::string(power) == "UseSmashPow") {
      game.Tap(tile);
      game.StepSeconds(2.5);
    } else {
      game.Tap(tile);
      game.Step(2);
      game.Tap(tile + 1);
      game.StepSeconds(0.6);
    }
    balances.push_back(Coins());
  }
  EXPECT_EQ(balances, (std::vector<int>{200, 100, 0}));

  // With 0 coins against a price of 100 the offer still opens, but it shows the alert banner and
  // OutOfCoins in place of the coin button. The adValue of 2 belongs to the hammer's offer; the
  // swap's is 1.
  game.Click("GamePlayPanel/UseSmashPow");
  game.Step();
  RewardPanel& offer = *UiManager::uiManager->rewardPanel;
  EXPECT_EQ(offer.descriptionText->GetText(), "Running out of coins");
  EXPECT_EQ(offer.banner->sprite, offer.alertBaner);
  EXPECT_FALSE(game.Visible("RewardPanel/CoinBtn"));
  EXPECT_TRUE(game.Visible("RewardPanel/OutOfCoins"));
  EXPECT_EQ(offer.adValue, 2);
}

TEST_F(PowerUps, ABalanceEqualToThePriceCanPay) {
  // Sets the balance to exactly the price, 100 against 100, so a strict comparison in the offer
  // would wrongly hide the coin button.
  game.Prefs().SetInt(AppConstant::gameCoinsCount, 100);
  game.Click("GamePlayPanel/UseSwapPow");
  game.Step();
  RewardPanel& offer = *UiManager::uiManager->rewardPanel;
  EXPECT_EQ(offer.descriptionText->GetText(), "Watch Ad to Swipe Block");
  EXPECT_EQ(offer.coinValue1->GetText(), "100");
  EXPECT_TRUE(game.Visible("RewardPanel/CoinBtn"));
  EXPECT_EQ(offer.adValue, 1);
}

TEST_F(PowerUps, WatchingAnAdWithoutOneShowsTheRightNotice) {
  // The notice depends on two things: whether the network is reachable, and whether the coins
  // cover the price of 100. A balance of 50 falls short; 100 and 300 are enough.
  struct Case {
    bool online;
    int coins;
    const char* notice;
  };
  RewardPanel& offer = *UiManager::uiManager->rewardPanel;
  for (const Case& c : {Case{false, 50, "InternetTextWithoutCoin"}, Case{false, 100, "InternetText"},
                        Case{true, 50, "AdNotAvailableTextWithoutCoin"}, Case{true, 300, "AdNotAvailableText"}}) {
    game.Backend().platform.SetNetworkReachable(c.online);
    game.Prefs().SetInt(AppConstant::gameCoinsCount, c.coins);
    game.Click("GamePlayPanel/UseSmashPow");
    game.Step();
    game.Click("RewardPanel/WatchAd");
    game.Step();
    for (const char* notice : {"InternetTextWithoutCoin", "InternetText", "AdNotAvailableTextWithoutCoin", "AdNotAvailableText"}) {
      // Compares each of the four notices with the expected one, so the right notice must show and
      // the other three must stay hidden.
      EXPECT_EQ(game.Visible(std::string("RewardPanel/") + notice), std::string(notice) == c.notice) << c.notice << " / " << notice;
    }
    EXPECT_TRUE(game.Visible("RewardPanel")) << "the offer stays open";
    EXPECT_FALSE(AppConstant::isWatchAdUsingPowerUp);
    game.StepSeconds(2.5);
    EXPECT_FALSE(game.Visible(std::string("RewardPanel/") + c.notice)) << "hidden after 2.5 s";
    // The offer has to be fully closed before the next case, which opens it again from the game
    // screen's button.
    offer.CloseBtn();
    game.StepSeconds(0.8);
    EXPECT_FALSE(game.Visible("RewardPanel"));
  }
}

// An ad payment that never completed (the ad closed early) must not make the next
// coin-paid power-up free.
TEST_F(PowerUps, AnUnfinishedAdPaymentDoesNotMakeTheNextPowerUpFree) {
  // Sets the flag by hand, as an ad payment would leave it. Paying with coins has to clear it, or
  // the smash below would count as paid and leave 300 coins.
  AppConstant::isWatchAdUsingPowerUp = true;
  ArmWithCoins("UseSmashPow");
  game.Tap(9);
  game.StepSeconds(2.5);
  EXPECT_EQ(Coins(), 200);
}

// The flag is used up by one power-up: the first smash leaves 300 coins and clears it, and the
// second, paid with coins, brings the balance to 200.
TEST_F(PowerUps, AnAdPaidPowerUpIsFreeAndTheNextCostsAgain) {
  game.Grid().UseHamerPower();  // as the ad controller arms it on its reward
  AppConstant::isWatchAdUsingPowerUp = true;
  game.Tap(9);
  game.StepSeconds(2.5);
  EXPECT_EQ(Coins(), 300);
  EXPECT_FALSE(AppConstant::isWatchAdUsingPowerUp);
  ArmWithCoins("UseSmashPow");
  game.Tap(9);
  game.StepSeconds(2.5);
  EXPECT_EQ(Coins(), 200);
}

// With 100 coins and the hammer at 100, a hit's charge is still owed for a second after the
// hammer button is back: an offer opened then has no coins to sell, so the balance ends at 0,
// never below.
TEST_F(PowerUps, AChargeStillOwedCountsAsSpent) {
  game.Prefs().SetInt(AppConstant::gameCoinsCount, 100);
  ArmWithCoins("UseSmashPow");
  game.Tap(9);
  // 1.3 s falls between the return of the button and the charge. The stored balance still reads
  // 100, but 100 is owed, so the offer has to count 0 as available.
  game.StepSeconds(1.3);
  ASSERT_TRUE(game.Visible("GamePlayPanel/UseSmashPow")) << "the button is back before the charge";
  EXPECT_EQ(Coins(), 100);
  game.Click("GamePlayPanel/UseSmashPow");
  game.Step();
  RewardPanel& offer = *UiManager::uiManager->rewardPanel;
  EXPECT_EQ(offer.descriptionText->GetText(), "Running out of coins");
  EXPECT_FALSE(game.Visible("RewardPanel/CoinBtn"));
  // Even a coin action left over from an earlier preparation cannot arm it.
  offer.UseSmashPowerWithCoin();
  game.StepSeconds(2.5);
  EXPECT_FALSE(game.Grid().usingHamer);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(game.Grid().pendingCharge, 0);
}

// The offer's coin button carries one action however often the offer is prepared, and a
// second press while the offer closes is not taken: one arming, one charge.
TEST_F(PowerUps, TheCoinButtonArmsOnceAndChargesOnce) {
  game.Click("GamePlayPanel/UseSmashPow");
  game.Step();
  RewardPanel& offer = *UiManager::uiManager->rewardPanel;
  // Together with the click that opened the offer, this prepares it three times. Adding a listener
  // each time without clearing the old one would give a count of 3 and arm the hammer more than
  // once per press.
  offer.ChangeToSmashBlock();
  offer.ChangeToSmashBlock();
  auto* coinBtn = game.World().Find("Canvas/RewardPanel/CoinBtn")->GetComponent<engine::Button>();
  EXPECT_EQ(coinBtn->ListenerCount(), 1u);
  EXPECT_TRUE(coinBtn->Click());
  EXPECT_FALSE(coinBtn->Click()) << "the offer is closing";
  game.StepSeconds(0.8);
  game.Tap(9);
  game.StepSeconds(2.5);
  EXPECT_EQ(Coins(), 200);
}

// Pressing the hammer and then the swap on the game-over panel within its close: only the
// hammer's offer opens, and only one mode can be armed from it.
TEST_F(PowerUps, AGameOverPanelThatIsClosingTakesNoSecondPress) {
  UiManager::uiManager->OnGameFailed();
  game.Step();
  game.Click("GameOverPanel/UseHamerPower");
  // Ten steps in, the panel is still closing, so the swap button exists but must turn the press
  // down.
  game.Step(10);
  auto* swap = game.World().Find("Canvas/GameOverPanel/UseSwapPower")->GetComponent<engine::Button>();
  EXPECT_FALSE(swap->Click());
  game.StepSeconds(0.8);
  RewardPanel& offer = *UiManager::uiManager->rewardPanel;
  EXPECT_EQ(offer.adValue, 2);
  game.Click("RewardPanel/CoinBtn");
  game.StepSeconds(0.8);
  EXPECT_TRUE(game.Grid().usingHamer);
  EXPECT_FALSE(game.Grid().usingSwap1st);
  EXPECT_TRUE(game.Visible("HamerPowerPanel"));
  EXPECT_FALSE(game.Visible("SwapPowerPanel"));
  game.Tap(9);
  game.StepSeconds(2.5);
  EXPECT_EQ(Coins(), 200);
}

TEST_F(PowerUps, TheGameOverPanelOffersThePowerUps) {
  // Calls the failure handler directly, so the test needs no board without moves.
  UiManager::uiManager->OnGameFailed();
  game.Step();
  game.Click("GameOverPanel/UseHamerPower");
  game.StepSeconds(0.8);
  EXPECT_FALSE(game.Visible("GameOverPanel"));
  EXPECT_TRUE(game.Visible("RewardPanel"));
  EXPECT_TRUE(AppConstant::isUiActive);
  EXPECT_EQ(UiManager::uiManager->rewardPanel->adValue, 2);
}

}  // namespace
}  // namespace tarnvelt

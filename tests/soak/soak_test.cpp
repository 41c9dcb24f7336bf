// The soak: the bot plays a long game (20,000 moves by default, TARNVELT_SOAK_MOVES), closing
// milestone panels and using both power-ups, with the invariants checked after every move:
// 40 tiles, each a power of two from 2 to the largest tile, the score equal to the sum of the
// merges, the saved board equal to the board, coins never below 0. Meant for the sanitizer
// build (`cmake --build build-asan --target soak`), not for the suite: it runs for minutes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "board/tile.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/world.hpp"
#include "progression/game_over_panel.hpp"
#include "screens/ui_manager.hpp"
#include "support/bot.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

int Moves() {
  const char* text = std::getenv("TARNVELT_SOAK_MOVES");
  return text ? std::atoi(text) : 20000;
}

std::string BoardText(const test::GameHarness& game) {
  std::string text;
  for (const engine::BigInteger& value : game.Values()) text += (text.empty() ? "" : ",") + engine::ToDecimal(value);
  return text;
}

bool Clickable(test::GameHarness& game, const std::string& path) {
  engine::GameObject* object = game.World().Find("Canvas/" + path);
  auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
  return button && object->ActiveInHierarchy() && button->interactable;
}

// Drags the chain as a finger would and returns the sum of the tiles the game holds in its
// chain at the release: what the merge must score. `taken` is how many tiles it held.
engine::BigInteger DragAndSum(test::GameHarness& game, const std::vector<int>& chain, int& taken) {
  game.PressTile(chain.front());
  game.Step(2);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    game.MoveToTile(chain[i]);
    game.Step(2);
  }
  const GridHolder& grid = game.Grid();
  taken = grid.selectedTiles;
  engine::BigInteger sum = 0;
  for (int i = 0; taken >= 2 && i < taken; ++i) sum += grid.tiles[grid.selectedTempval[i]]->num;
  game.Release();
  game.Step();
  for (int frame = 0; frame < 600 && game.Grid().selectedTiles != 0; ++frame) game.Step();
  game.Step();
  return sum;
}

// A tile the hammer may hit: not wearing the crown.
int Uncrowned(const GridHolder& grid) {
  for (int slot = 0; slot < GridHolder::kTileCount; ++slot) {
    if (grid.tiles[slot]->num != grid.highestValue) return slot;
  }
  return -1;
}

// The hammer or the swap, paid with coins when they cover the price, else as a rewarded ad
// would arm it.
void UsePowerUp(test::GameHarness& game, bool hammer) {
  GridHolder& grid = game.Grid();
  const char* button = hammer ? "GamePlayPanel/UseSmashPow" : "GamePlayPanel/UseSwapPow";
  if (!Clickable(game, button)) return;
  game.Click(button);
  game.Step();
  if (Clickable(game, "RewardPanel/CoinBtn")) {
    game.Click("RewardPanel/CoinBtn");
  } else {
    game.Click("RewardPanel/CloseBtn");
    AppConstant::isWatchAdUsingPowerUp = true;
    if (hammer) {
      grid.UseHamerPower();
    } else {
      grid.UseSwapPower();
    }
  }
  game.StepSeconds(0.8);
  if (hammer) {
    const int slot = Uncrowned(grid);
    if (slot >= 0) game.Tap(slot);
    game.StepSeconds(2.5);
  } else {
    game.Tap(9);
    game.Step(2);
    game.Tap(18);
    game.StepSeconds(1.0);
  }
}

TEST(Soak, TheBotPlaysALongGameAndEveryMoveKeepsTheInvariants) {
  engine::MemoryPreferenceStore prefs;
  test::GameHarness game(prefs);
  game.SetNormalPlay();
  game.Start();
  game.EnterGame();

  const int moves = Moves();
  engine::BigInteger expectedScore = 0;
  int games = 1, powerUps = 0, shortened = 0;
  long highestExponent = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int move = 0; move < moves; ++move) {
    SCOPED_TRACE("move " + std::to_string(move));
    test::DismissPanels(game);
    GridHolder& grid = game.Grid();
    if (move % 25 == 24) {
      UsePowerUp(game, (move / 25) % 2 == 0);
      ++powerUps;
    } else {
      const std::vector<int> chain = test::FindChain(grid);
      if (chain.empty()) {
        UiManager::uiManager->gameOverPanel->OnGameRestartAnimationEnd();
        game.Step(60);
        game.EnterGame();
        expectedScore = 0;
        ++games;
        continue;
      }
      int taken = 0;
      expectedScore += DragAndSum(game, chain, taken);
      shortened += taken != static_cast<int>(chain.size());
    }

    GridHolder& now = game.Grid();
    for (int slot = 0; slot < GridHolder::kTileCount; ++slot) {
      ASSERT_NE(now.tiles[slot], nullptr);
      const std::optional<long> power = engine::PowerOfTwoExponent(now.tiles[slot]->num);
      ASSERT_TRUE(power && *power >= 1 && *power <= kLargestTileExponent) << slot << ": " << now.tiles[slot]->num;
      highestExponent = std::max(highestExponent, *power);
    }
    ASSERT_EQ(now.totalSumCount, expectedScore);
    if (!AppConstant::isBlockValPanelActive) {
      ASSERT_EQ(prefs.GetString(AppConstant::saveTilesNum), BoardText(game));
    }
    ASSERT_GE(prefs.GetInt(AppConstant::gameCoinsCount), 0);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("soak: %d moves (%d with a power-up, %d chains the game took shorter than dragged) in %d games, "
              "highest tile 2^%ld, %.0f s\n",
              moves, powerUps, shortened, games, highestExponent, seconds);
}

}  // namespace
}  // namespace tarnvelt

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "support/game_harness.hpp"

namespace tarnvelt {
class GridHolder;
}

namespace tarnvelt::test {

// The longest chain a simple greedy search finds from the first equal pair it meets,
// following the value rule over the eight neighbours; empty when no move is left.
std::vector<int> FindChain(const GridHolder& grid);

// Closes the milestone panels that hold the board, one after another.
void DismissPanels(GameHarness& game);

// Plays one move: closes open milestone panels first, drags the chain and steps until the
// board has finished the move. Returns false when no move was left.
bool PlayMove(GameHarness& game);

// A new game in normal play that the bot plays move by move, timed from its first move.
class BotGame {
 public:
  BotGame();

  // One move. A lost game is continued by `continueLost` when that returns true, and is
  // restarted otherwise.
  void Move(const std::function<bool(GameHarness&)>& continueLost = {});

  GameHarness& Game() { return game_; }
  // Game time played and real time taken since the first move.
  double GameSeconds();
  double RealSeconds() const;

 private:
  GameHarness game_;
  std::chrono::steady_clock::time_point begin_;
  std::int64_t firstFrame_ = 0;
};

}  // namespace tarnvelt::test

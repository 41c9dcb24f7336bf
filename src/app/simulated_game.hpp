#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/simulation_bot.hpp"
#include "engine/time.hpp"

namespace tarnvelt {

// What one simulated game came to.
struct GameFigures {
  std::uint64_t seed = 0;
  int moves = 0;
  std::string finalScore;    // decimal
  double scoreLog10 = 0;     // of the final score, 0 for none
  int highestExponent = 0;   // the highest block was 2^highestExponent
  int removals = 0;          // lowest-tile removals
  int coinsEarned = 0;
  int coinsSpent = 0;
  int powerUpsBought = 0;
  double gameSeconds = 0;    // game time played
  double wallSeconds = 0;    // real time it took to play
  // The move after which each removal began, in order.
  std::vector<int> removalMoves;
  // The game was stopped at the move limit, not lost.
  bool truncated = false;
};

// Plays one complete game in a world of its own, headless and without ads, on a fresh store
// in normal play: every milestone panel is closed as soon as it shows; when no move is left
// a hammer is bought with coins (on the lowest tile) while they last, else the game is over.
// The figures depend on the seed and the strategy only (not on the thread, nor on other
// games).
GameFigures PlaySimulatedGame(std::uint64_t seed, Strategy strategy, int maxMoves, engine::Ticks frameTime);

}  // namespace tarnvelt

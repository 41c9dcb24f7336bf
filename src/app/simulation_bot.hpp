#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "board/board_rules.hpp"

namespace engine {
class Random;
}

namespace tarnvelt {

// How the balancing simulator picks its moves.
enum class Strategy {
  Longest,  // the chain of most tiles (ties: the larger sum)
  Greedy,   // the chain of the largest sum (ties: more tiles)
  Random,   // a random first pair, extended at random while it can be
};

std::optional<Strategy> StrategyNamed(std::string_view name);
const char* StrategyName(Strategy strategy);

// The board as exponents: 2^e in each slot (slot = column × 8 + row).
using ExponentBoard = std::array<int, rules::kTileCount>;

// Slots that touch, diagonals included.
bool Touching(int a, int b);

// The chain the strategy plays on this board, in drag order; empty when no move is left. The
// searches stop after a fixed number of steps, so a move costs a bounded time whatever the
// board; the random strategy draws from `random` only.
std::vector<int> ChooseChain(const ExponentBoard& board, Strategy strategy, engine::Random& random);

}  // namespace tarnvelt

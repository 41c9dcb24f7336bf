#pragma once

#include <vector>

namespace tarnvelt {
class GridHolder;
}

namespace tarnvelt::test {

class GameHarness;

// The longest chain a simple greedy search finds from the first equal pair it meets,
// following the value rule over the eight neighbours; empty when no move is left.
std::vector<int> FindChain(const GridHolder& grid);

// Closes the milestone panels that hold the board, one after another.
void DismissPanels(GameHarness& game);

// Plays one move: closes open milestone panels first, drags the chain and steps until the
// board has finished the move. Returns false when no move was left.
bool PlayMove(GameHarness& game);

}  // namespace tarnvelt::test

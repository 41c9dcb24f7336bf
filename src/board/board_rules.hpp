#pragma once

#include <array>
#include <cstddef>

#include "engine/big_integer.hpp"

// The board's rules as plain functions of values: which tile may extend a chain, which slots
// are neighbours, what a merge makes, where the tiles go when a chain collapses, and whether a
// board still has a move. They know nothing of tiles, tweens, sounds or panels; `GridHolder`
// calls them and puts the presentation around them.
namespace tarnvelt::rules {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 8;
inline constexpr int kTileCount = kColumns * kRows;

// Slots count column by column from the bottom left: slot = column × 8 + row.
constexpr int ColumnOf(int slot) { return slot / kRows; }
constexpr int RowOf(int slot) { return slot % kRows; }

// The value rule for adding `candidate` to a chain of `chainLength` tiles whose newest tile
// holds `newest`: the first two tiles are equal, every further one equals the tile before it
// or its double. Any tile may start a chain.
bool FollowsValueRule(int chainLength, const engine::BigInteger& newest, const engine::BigInteger& candidate);

// The board half of the neighbour test (the screen distance is the other half).
bool NeighbourByCosine(int from, int to);

// What a chain with this sum of values merges into: the smallest power of two at least the
// sum, at least 2 and at most the largest tile, 2^1023.
engine::BigInteger MergeResult(const engine::BigInteger& sum);

// Where every tile goes when the marked tiles leave the board: in each column the kept tiles
// move down to the lowest free slots in order, and the removed tile objects are reused, above
// the board, as the column's new tiles.
struct Collapse {
  // The slot whose tile ends in each slot.
  std::array<int, kTileCount> source{};
  // Whether the slot's tile is a new one, waiting for a new value.
  std::array<bool, kTileCount> refilled{};
  // Rows the slot's tile falls: a kept tile by the removed tiles below it, a new one by all
  // the removed tiles of its column.
  std::array<int, kTileCount> fall{};
  // Where a new tile starts: its row above the board (8 and up).
  std::array<int, kTileCount> startRow{};
  // Where the kept slot's tile ends (the merge result's slot); -1 when none was kept.
  int resultSlot = -1;
};
Collapse CollapseChain(const std::array<bool, kTileCount>& removed, int keptSlot);

// A board is not lost while some tile has an equal neighbour in one of the directions given
// by the column and row steps read in parallel, since every chain starts with two equal tiles.
// `valueAt(slot)` gives a slot's value; a template, so the board's own tiles are read in place.
template <class ValueAt>
bool HasMove(const ValueAt& valueAt, const std::array<int, 8>& columnSteps, const std::array<int, 8>& rowSteps) {
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      for (std::size_t k = 0; k < columnSteps.size(); ++k) {
        const int a = i + columnSteps[k];
        const int b = j + rowSteps[k];
        if (a < 0 || a >= kColumns || b < 0 || b >= kRows) continue;
        if (valueAt(a * kRows + b) == valueAt(i * kRows + j)) return true;
      }
    }
  }
  return false;
}

}  // namespace tarnvelt::rules

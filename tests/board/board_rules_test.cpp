// The board's rules on plain values, with no scene: tables of cases, values past 64 bits and
// at the largest tile included.
#include "board/board_rules.hpp"
#include "board/number_names.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::BigInteger;
using namespace tarnvelt::rules;

BigInteger Pow2(int e) { return tarnvelt::PowerOfTwo(e); }

std::string Text(const BigInteger& value) { return engine::ToDecimal(value); }

// chainLength counts the tiles already in the chain, before the candidate, and newest is the last
// of them. With a length of 0 there is no newest tile, and the case passes 0 in its place.
struct ValueRuleCase {
  const char* name;
  int chainLength;
  BigInteger newest;
  BigInteger candidate;
  bool follows;
};

void PrintTo(const ValueRuleCase& c, std::ostream* out) {
  *out << c.name << ": chain of " << c.chainLength << ", newest " << Text(c.newest) << ", candidate "
       << Text(c.candidate);
}

class ValueRule : public ::testing::TestWithParam<ValueRuleCase> {};

TEST_P(ValueRule, StartsWithTwoEqualTilesThenTakesEqualOrDouble) {
  const ValueRuleCase& c = GetParam();
  EXPECT_EQ(FollowsValueRule(c.chainLength, c.newest, c.candidate), c.follows);
}

// The cases past 64 bits catch arithmetic that is too narrow. Doubling 2^63 in a 64-bit word would
// wrap to 0, and as doubles 2^64 and 2^64 + 1 would compare equal. 3 * 2^63 is one and a half
// times 2^64, so it is neither equal nor double.
INSTANTIATE_TEST_SUITE_P(
    Chains, ValueRule,
    ::testing::Values(ValueRuleCase{"AnyTileStarts", 0, 0, 8, true},
                      ValueRuleCase{"SecondEqual", 1, 2, 2, true},
                      ValueRuleCase{"SecondDoubleRefused", 1, 2, 4, false},
                      ValueRuleCase{"SecondHalfRefused", 1, 4, 2, false},
                      ValueRuleCase{"ThirdEqual", 2, 4, 4, true},
                      ValueRuleCase{"ThirdDouble", 2, 4, 8, true},
                      ValueRuleCase{"ThirdHalfRefused", 2, 4, 2, false},
                      ValueRuleCase{"ThirdQuadrupleRefused", 5, 4, 16, false},
                      ValueRuleCase{"DoubleAcross64Bits", 3, Pow2(63), Pow2(64), true},
                      ValueRuleCase{"EqualPast64Bits", 1, Pow2(64), Pow2(64), true},
                      ValueRuleCase{"NotEqualPast64Bits", 1, Pow2(64), Pow2(64) + 1, false},
                      ValueRuleCase{"ThreeHalvesPast64Bits", 2, Pow2(64), 3 * Pow2(63), false},
                      ValueRuleCase{"DoubleToTheLargestTile", 2, Pow2(1022), Pow2(1023), true},
                      ValueRuleCase{"LargestTilesEqual", 1, Pow2(1023), Pow2(1023), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every pair of slots against the pairs of steps the cosine form admits.
TEST(NeighbourTest, AdmitsTheSurroundingCellsAndTheThreeFarPairsOnly) {
  // Pairs of column distance and row distance. The far pairs come from the cosine form itself:
  // slots 0 and 5 lie five rows apart in one column, and slots 0 and 15 are one column and seven
  // rows apart, yet both count as neighbours.
  const std::vector<std::array<int, 2>> admitted{{0, 1}, {1, 0}, {1, 1}, {0, 5}, {1, 6}, {1, 7}};
  // Runs over both orders of a pair, so the test also shows symmetry, and over a slot with itself,
  // whose steps 0 and 0 are not admitted.
  for (int from = 0; from < kTileCount; ++from) {
    for (int to = 0; to < kTileCount; ++to) {
      const std::array<int, 2> steps{std::abs(ColumnOf(from) - ColumnOf(to)), std::abs(RowOf(from) - RowOf(to))};
      bool expected = false;
      for (const auto& pair : admitted) expected = expected || pair == steps;
      EXPECT_EQ(NeighbourByCosine(from, to), expected) << from << " -> " << to;
    }
  }
}

struct MergeCase {
  const char* name;
  BigInteger sum;
  BigInteger result;
};

void PrintTo(const MergeCase& c, std::ostream* out) {
  *out << c.name << ": sum " << Text(c.sum) << " -> " << Text(c.result);
}

class MergeResultOf : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeResultOf, IsTheSmallestPowerOfTwoAtLeastTheSum) {
  EXPECT_EQ(MergeResult(GetParam().sum), GetParam().result);
}

// Each border is tried on both sides: a sum that is already a power of two stays, 8 to 8, and one
// above it goes up, 9 to 16. Results are held between 2 and 2^1023, so 2^1023 + 2^1022 does not go
// on to 2^1024.
INSTANTIATE_TEST_SUITE_P(
    Sums, MergeResultOf,
    ::testing::Values(MergeCase{"NothingGivesTwo", 0, 2}, MergeCase{"OneGivesTwo", 1, 2}, MergeCase{"Two", 2, 2},
                      MergeCase{"Three", 3, 4}, MergeCase{"Four", 4, 4}, MergeCase{"TwoTwoFour", 8, 8},
                      MergeCase{"Nine", 9, 16}, MergeCase{"Below64Bits", Pow2(64) - 1, Pow2(64)},
                      MergeCase{"At64Bits", Pow2(64), Pow2(64)}, MergeCase{"Past64Bits", Pow2(64) + 1, Pow2(65)},
                      MergeCase{"BelowTheLargestTile", Pow2(1023) - 1, Pow2(1023)},
                      MergeCase{"TheLargestTile", Pow2(1023), Pow2(1023)},
                      MergeCase{"PastTheLargestTileStaysThere", Pow2(1023) + Pow2(1022), Pow2(1023)},
                      MergeCase{"TwoLargestTilesStayThere", Pow2(1024), Pow2(1023)}),
    [](const auto& info) { return std::string(info.param.name); });

using Board = std::array<BigInteger, kTileCount>;

// Columns listed from the left, each from the bottom.
Board BoardOf(const std::array<std::array<BigInteger, kRows>, kColumns>& columns) {
  Board board;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) board[c * kRows + r] = columns[c][r];
  }
  return board;
}

// Distinct values, so that no two neighbours are equal and every slot can be followed.
Board Numbered() {
  // Slot s holds 2^(s + 1), from 2 in slot 0 to 2^40 in slot 39, so a value seen after a fall
  // tells which slot it came from.
  Board board;
  for (int s = 0; s < kTileCount; ++s) board[s] = Pow2(s + 1);
  return board;
}

// The values as the player sees them after the fall: the merge result in its slot, the new
// values in slot order.
Board AfterFall(const Board& before, const Collapse& collapse, const BigInteger& result, std::vector<BigInteger> refills) {
  // Taking refills with at() makes a test that supplies too few new values throw instead of
  // reading past the end.
  Board after;
  std::size_t next = 0;
  for (int s = 0; s < kTileCount; ++s) after[s] = collapse.refilled[s] ? refills.at(next++) : before[collapse.source[s]];
  // Has to come after the loop, which has just put the kept tile's old value in this slot. A
  // negative slot means there was no merge, so nothing is overwritten.
  if (collapse.resultSlot >= 0) after[collapse.resultSlot] = result;
  return after;
}

// Marks the slots that leave the board. The chain's last tile is not among them; CollapseChain
// takes it as a separate argument.
std::array<bool, kTileCount> Marked(std::initializer_list<int> slots) {
  std::array<bool, kTileCount> marked{};
  for (int s : slots) marked[s] = true;
  return marked;
}

TEST(Collapse, TheChainClosesIntoItsLastTileAndTheColumnFallsOnIt) {
  // Column 0 from the bottom: 2, 2, 4, 8, 16, 32, 64, 2; the chain 0, 1, 2 merges 8 into slot 2.
  Board before = Numbered();
  const std::array<BigInteger, kRows> column{2, 2, 4, 8, 16, 32, 64, 2};
  for (int r = 0; r < kRows; ++r) before[r] = column[r];
  // Slots 0 and 1 leave and slot 2 is kept, so the kept tile drops two rows and the result lands
  // in slot 0.
  const Collapse collapse = CollapseChain(Marked({0, 1}), 2);

  EXPECT_EQ(collapse.resultSlot, 0);
  for (int r = 0; r < kRows; ++r) EXPECT_EQ(collapse.fall[r], 2) << "row " << r;
  // New tiles start above the board, whose top row is 7: the ones for rows 6 and 7 begin at 8 and
  // 9 and fall two rows like the rest of the column.
  EXPECT_EQ(collapse.startRow[6], 8);
  EXPECT_EQ(collapse.startRow[7], 9);
  const Board after = AfterFall(before, collapse, MergeResult(2 + 2 + 4), {Pow2(70), Pow2(1023)});
  // The first 8 is the merge of 2 + 2 + 4 and the second is the old tile from row 3. They happen
  // to be equal but are two tiles.
  const std::array<BigInteger, kRows> expected{8, 8, 16, 32, 64, 2, Pow2(70), Pow2(1023)};
  for (int r = 0; r < kRows; ++r) EXPECT_EQ(after[r], expected[r]) << "row " << r;
  for (int s = kRows; s < kTileCount; ++s) {
    EXPECT_EQ(after[s], before[s]) << "other columns stay: " << s;
    EXPECT_EQ(collapse.fall[s], 0) << s;
    EXPECT_FALSE(collapse.refilled[s]) << s;
  }
}

// Fixes which old slot each new row takes its tile from. The survivors keep their order, while the
// removed ones end on top in reverse: slot 10 in row 6 and slot 8 in row 7. A change to the order
// of the exchanges shows up here even if the visible values stay the same.
TEST(Collapse, RemovedTilesRiseInTheOrderTheExchangesLeaveThem) {
  // Rows 0 and 2 of column 1 go; the kept slot is elsewhere.
  const Collapse collapse = CollapseChain(Marked({8, 10}), 20);
  const std::array<int, kRows> source{9, 11, 12, 13, 14, 15, 10, 8};
  // Row 0 is filled from row 1 and falls one row; row 1 is filled from row 3, over both gaps, and
  // falls two. The two refills fall by the column's full loss.
  const std::array<int, kRows> fall{1, 2, 2, 2, 2, 2, 2, 2};
  for (int r = 0; r < kRows; ++r) {
    EXPECT_EQ(collapse.source[8 + r], source[r]) << "row " << r;
    EXPECT_EQ(collapse.fall[8 + r], fall[r]) << "row " << r;
    EXPECT_EQ(collapse.refilled[8 + r], r >= 6) << "row " << r;
  }
  EXPECT_EQ(collapse.resultSlot, 20);
}

// Columns 0, 1 and 2 lose one tile each, so each gets a single refill that starts in row 8 and
// falls one row. The kept tile drops from slot 17 to 16 because the slot under it was emptied.
TEST(Collapse, AChainAcrossColumnsRefillsEachColumnByItsOwnLosses) {
  // The top of column 0, the top of column 1 and the bottom of column 2; 17 is kept.
  const Collapse collapse = CollapseChain(Marked({7, 15, 16}), 17);
  EXPECT_EQ(collapse.resultSlot, 16);
  EXPECT_TRUE(collapse.refilled[7]);
  EXPECT_EQ(collapse.startRow[7], 8);
  EXPECT_EQ(collapse.fall[7], 1);
  EXPECT_TRUE(collapse.refilled[15]);
  EXPECT_EQ(collapse.fall[15], 1);
  for (int r = 0; r < 7; ++r) EXPECT_EQ(collapse.fall[16 + r], 1) << "column 2, row " << r;
  EXPECT_TRUE(collapse.refilled[23]);
  int refilled = 0;
  for (bool fresh : collapse.refilled) refilled += fresh ? 1 : 0;
  EXPECT_EQ(refilled, 3);
}

TEST(Collapse, TheHammersTileLeavesWithNoResult) {
  // -1 says that no tile is kept. Slot 33 is row 1 of column 4: slot 32 below it stays, and the
  // tiles above it move down one.
  const Collapse collapse = CollapseChain(Marked({33}), -1);
  EXPECT_EQ(collapse.resultSlot, -1);
  EXPECT_TRUE(collapse.refilled[39]);
  EXPECT_EQ(collapse.startRow[39], 8);
  EXPECT_EQ(collapse.fall[32], 0);
  for (int s = 33; s < 40; ++s) EXPECT_EQ(collapse.fall[s], 1) << s;
  EXPECT_EQ(collapse.source[33], 34);
}

TEST(Collapse, AWholeColumnGoneComesBackNew) {
  // Seven of column 3's eight tiles leave and the kept one falls from the top row to the bottom.
  // The refills for rows 1 to 7 start at rows 8 to 14, so they all fall seven rows and stay in
  // order.
  const Collapse collapse = CollapseChain(Marked({24, 25, 26, 27, 28, 29, 30}), 31);
  EXPECT_EQ(collapse.resultSlot, 24);
  for (int r = 1; r < kRows; ++r) {
    EXPECT_TRUE(collapse.refilled[24 + r]);
    EXPECT_EQ(collapse.startRow[24 + r], 7 + r);
    EXPECT_EQ(collapse.fall[24 + r], 7);
  }
}

struct EndCase {
  const char* name;
  Board board;
  bool hasMove;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

// Takes the board by value and returns the changed copy, so calls can be nested to set several
// slots.
Board With(Board board, int slot, const BigInteger& value) {
  board[slot] = value;
  return board;
}

class BoardMoves : public ::testing::TestWithParam<EndCase> {};

TEST_P(BoardMoves, RemainWhileTwoEqualTilesTouch) {
  const Board& board = GetParam().board;
  // The return type is spelled out because a lambda would otherwise return a copy of the big
  // number on every look-up.
  const auto valueAt = [&board](int slot) -> const BigInteger& { return board[slot]; };
  // The two arrays are read together: equal indices form one step, starting at left and up and
  // going round the eight surrounding cells.
  const std::array<int, 8> columnSteps{-1, 0, 1, 1, 1, 0, -1, -1};
  const std::array<int, 8> rowSteps{1, 1, 1, 0, -1, -1, -1, 0};
  EXPECT_EQ(HasMove(valueAt, columnSteps, rowSteps), GetParam().hasMove);
}

// Numbered() has no equal tiles, so the move in a case comes from the slots it sets: slot 14 given
// 2^8 matches slot 7 on a diagonal. Slots 7 and 8 are consecutive numbers but lie at the top of
// one column and the bottom of the next, so an equal pair there is no move here, although the
// cosine form admits that pair. In the checkerboard, equal tiles are two steps apart.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardMoves,
    ::testing::Values(EndCase{"AllDistinct", Numbered(), false},
                      EndCase{"PairInAColumn", With(Numbered(), 1, Pow2(1)), true},
                      EndCase{"PairInARow", With(Numbered(), 8, Pow2(1)), true},
                      EndCase{"PairOnADiagonal", With(Numbered(), 9, Pow2(1)), true},
                      EndCase{"PairOnTheOtherDiagonal", With(Numbered(), 14, Pow2(8)), true},
                      EndCase{"TopOfOneColumnAndBottomOfTheNext", With(Numbered(), 8, Pow2(8)), false},
                      EndCase{"TwoRowsApart", With(Numbered(), 2, Pow2(1)), false},
                      EndCase{"LargestTilesSideBySide", With(With(Numbered(), 31, Pow2(1023)), 39, Pow2(1023)), true},
                      EndCase{"PastSixtyFourBitsOneApart", With(With(Numbered(), 31, Pow2(64)), 39, Pow2(64) + 1), false},
                      EndCase{"Checkerboard",
                              BoardOf({{{2, 4, 2, 4, 2, 4, 2, 4}, {8, 16, 8, 16, 8, 16, 8, 16}, {2, 4, 2, 4, 2, 4, 2, 4},
                                        {8, 16, 8, 16, 8, 16, 8, 16}, {2, 4, 2, 4, 2, 4, 2, 4}}}),
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "app/simulation_bot.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/random.hpp"

namespace tarnvelt {

namespace {

// Enough to find the best chain of every board a game shows in practice, little enough that
// the worst board costs well under a millisecond.
constexpr int kSearchSteps = 20000;

// The slots each slot touches, diagonals included; -1 ends a list.
using NeighbourTable = std::array<std::array<int, 9>, rules::kTileCount>;

const NeighbourTable& Neighbours() {
  static const NeighbourTable table = [] {
    NeighbourTable built{};
    for (int slot = 0; slot < rules::kTileCount; ++slot) {
      int count = 0;
      for (int other = 0; other < rules::kTileCount; ++other) {
        if (Touching(slot, other)) built[static_cast<std::size_t>(slot)][static_cast<std::size_t>(count++)] = other;
      }
      built[static_cast<std::size_t>(slot)][static_cast<std::size_t>(count)] = -1;
    }
    return built;
  }();
  return table;
}

// The value rule on exponents: the second tile equals the first, every further one equals the
// one before it or its double.
bool Follows(int length, int newest, int next) { return next == newest || (length >= 2 && next == newest + 1); }

// A depth-first walk over every chain, with the chain's slots as a bit set; the chains live in
// fixed arrays, since the walk runs once per move of every simulated game. Sums are exact in
// either type it runs on, so both order the chains alike.
template <class Sum>
struct Search {
  using Chain = std::array<int, rules::kTileCount>;

  // Each slot's neighbours that may come next in a chain, as bit sets, which the walk visits
  // lowest slot first as it would the neighbour lists: of equal value (the second tile), and of
  // equal value or its double (every further one).
  Search(const ExponentBoard& board, Strategy strategy, const std::array<Sum, rules::kTileCount>& values)
      : strategy(strategy), values(values) {
    const NeighbourTable& neighbours = Neighbours();
    for (std::size_t slot = 0; slot < board.size(); ++slot) {
      for (int next : neighbours[slot]) {
        if (next < 0) break;
        const int value = board[static_cast<std::size_t>(next)];
        if (value == board[slot]) equal[slot] |= std::uint64_t{1} << next;
        if (Follows(2, board[slot], value)) equalOrDouble[slot] |= std::uint64_t{1} << next;
      }
    }
  }

  Strategy strategy;
  const std::array<Sum, rules::kTileCount>& values;
  std::array<std::uint64_t, rules::kTileCount> equal{};
  std::array<std::uint64_t, rules::kTileCount> equalOrDouble{};
  int steps = 0;
  Chain chain{};
  int length = 0;
  std::uint64_t used = 0;
  Sum sum = 0;
  Chain best{};
  int bestLength = 0;
  Sum bestSum = 0;

  bool Better() const {
    if (strategy == Strategy::Longest) return length > bestLength || (length == bestLength && sum > bestSum);
    return sum > bestSum || (sum == bestSum && length > bestLength);
  }

  void Start(int slot) {
    chain[0] = slot;
    length = 1;
    used = std::uint64_t{1} << slot;
    sum = values[static_cast<std::size_t>(slot)];
    Grow();
  }

  void Grow() {
    if (length >= 2 && Better()) {
      std::copy_n(chain.begin(), length, best.begin());
      bestLength = length;
      bestSum = sum;
    }
    const auto last = static_cast<std::size_t>(chain[static_cast<std::size_t>(length - 1)]);
    for (std::uint64_t open = (length >= 2 ? equalOrDouble[last] : equal[last]) & ~used; open != 0; open &= open - 1) {
      if (steps >= kSearchSteps) return;
      const int next = std::countr_zero(open);
      ++steps;
      chain[static_cast<std::size_t>(length++)] = next;
      used |= std::uint64_t{1} << next;
      sum += values[static_cast<std::size_t>(next)];
      Grow();
      sum -= values[static_cast<std::size_t>(next)];
      used &= ~(std::uint64_t{1} << next);
      --length;
    }
  }

  std::vector<int> Best() const { return {best.begin(), best.begin() + bestLength}; }
};

template <class Sum>
std::vector<int> BestChain(const ExponentBoard& board, Strategy strategy, const std::array<Sum, rules::kTileCount>& values) {
  Search<Sum> search(board, strategy, values);
  for (int first = 0; first < rules::kTileCount; ++first) search.Start(first);
  return search.Best();
}

// Up to 40 powers of two within this many binary places of the smallest add up below 2^63:
// exact in a machine word counted in units of the smallest, and in a long double's 64-bit
// significand too. Boards in play stay well inside it, and words add many times faster.
constexpr int kWordSpan = 57;

bool Extends(const std::vector<int>& chain, const ExponentBoard& board, int candidate) {
  return Touching(chain.back(), candidate) && std::find(chain.begin(), chain.end(), candidate) == chain.end() &&
         Follows(static_cast<int>(chain.size()), board[static_cast<std::size_t>(chain.back())],
                 board[static_cast<std::size_t>(candidate)]);
}

std::vector<int> RandomChain(const ExponentBoard& board, engine::Random& random) {
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < rules::kTileCount; ++a) {
    for (int b = 0; b < rules::kTileCount; ++b) {
      if (Touching(a, b) && board[static_cast<std::size_t>(a)] == board[static_cast<std::size_t>(b)]) pairs.emplace_back(a, b);
    }
  }
  if (pairs.empty()) return {};
  const auto [first, second] = pairs[static_cast<std::size_t>(random.Range(0, static_cast<int>(pairs.size())))];
  std::vector<int> chain = {first, second};
  for (;;) {
    std::vector<int> next;
    for (int candidate = 0; candidate < rules::kTileCount; ++candidate) {
      if (Extends(chain, board, candidate)) next.push_back(candidate);
    }
    if (next.empty()) return chain;
    chain.push_back(next[static_cast<std::size_t>(random.Range(0, static_cast<int>(next.size())))]);
  }
}

}  // namespace

std::optional<Strategy> StrategyNamed(std::string_view name) {
  for (Strategy strategy : {Strategy::Longest, Strategy::Greedy, Strategy::Random}) {
    if (name == StrategyName(strategy)) return strategy;
  }
  return std::nullopt;
}

const char* StrategyName(Strategy strategy) {
  switch (strategy) {
    case Strategy::Longest: return "longest";
    case Strategy::Greedy: return "greedy";
    case Strategy::Random: return "random";
  }
  return "";
}

bool Touching(int a, int b) {
  const int columns = rules::ColumnOf(a) - rules::ColumnOf(b);
  const int rows = rules::RowOf(a) - rules::RowOf(b);
  return a != b && columns >= -1 && columns <= 1 && rows >= -1 && rows <= 1;
}

std::vector<int> ChooseChain(const ExponentBoard& board, Strategy strategy, engine::Random& random) {
  if (strategy == Strategy::Random) return RandomChain(board, random);
  const auto [lowest, highest] = std::minmax_element(board.begin(), board.end());
  if (*highest - *lowest <= kWordSpan) {
    std::array<std::uint64_t, rules::kTileCount> words{};
    for (std::size_t slot = 0; slot < words.size(); ++slot) words[slot] = std::uint64_t{1} << (board[slot] - *lowest);
    return BestChain(board, strategy, words);
  }
  std::array<long double, rules::kTileCount> values{};
  for (std::size_t slot = 0; slot < values.size(); ++slot) values[slot] = std::ldexp(1.0L, board[slot]);
  return BestChain(board, strategy, values);
}

}  // namespace tarnvelt

/*
 * Tests the bot that picks chains and the simulator that plays seeded games, from single boards up
 * to the built program run as a child process. Boards are arrays of exponents indexed by column
 * times eight plus row. The simulation tests compare whole JSON reports without wall-clock time,
 * so a figure that changes with the job count fails them. The last test needs the program's path
 * in an environment variable.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/balance_simulator.hpp"
#include "app/simulation_bot.hpp"
#include "engine/random.hpp"

namespace {

namespace fs = std::filesystem;
using tarnvelt::ExponentBoard;
using tarnvelt::GameFigures;
using tarnvelt::Strategy;

// Columns of exponents, bottom first; the rest of the board repeats a 2 × 2 block of four
// values far apart, so no tile there touches an equal one, diagonals included.
ExponentBoard Board(const std::vector<std::vector<int>>& columns) {
  ExponentBoard board{};
  // Even columns alternate 12 and 14 from the bottom, odd columns 16 and 18. The values lie at
  // least two apart, so within the filler no tile can start a chain or extend one by doubling.
  for (int slot = 0; slot < 40; ++slot) board[static_cast<std::size_t>(slot)] = 12 + 2 * ((slot / 8) % 2 * 2 + slot % 2);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // A short column keeps the filler above its last value: five values in column 0 leave slots 5,
    // 6 and 7 at 14, 12 and 14.
    for (std::size_t r = 0; r < columns[c].size(); ++r) board[c * 8 + r] = columns[c][r];
  }
  return board;
}

// Checks a chain without the bot's help. One exponent more means double the value: exponents 1, 1,
// 2 pass, while 1, 2 fails because the second tile has to equal the first.
bool FollowsTheRules(const ExponentBoard& board, const std::vector<int>& chain) {
  if (chain.size() < 2) return false;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const int before = board[static_cast<std::size_t>(chain[i - 1])], next = board[static_cast<std::size_t>(chain[i])];
    if (!tarnvelt::Touching(chain[i - 1], chain[i])) return false;
    if (next != before && !(i >= 2 && next == before + 1)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (chain[j] == chain[i]) return false;
    }
  }
  return true;
}

TEST(SimulationBotTest, EachStrategyPicksItsChain) {
  // Column 0: 2 2 4 8 16 (a long chain of sum 32); column 1 from row 5: 512 512 (sum 1024).
  // A lone tile far above the rest in the last slot takes the sums off machine words.
  for (const int far : {0, 300}) {
    ExponentBoard board = Board({{1, 1, 2, 3, 4}, {16, 18, 16, 18, 16, 9, 9}});
    // A lone 2^300 matches no other tile, so the expected picks stay the same as in the round with
    // 0, which keeps the filler in slot 39.
    if (far > 0) board[39] = far;
    engine::Random random(1);
    EXPECT_EQ(tarnvelt::ChooseChain(board, Strategy::Longest, random), (std::vector<int>{0, 1, 2, 3, 4})) << far;
    const std::vector<int> greedy = tarnvelt::ChooseChain(board, Strategy::Greedy, random);
    ASSERT_EQ(greedy.size(), 2u) << far;
    // The pair may be walked from either end, so its slots are compared by their sum.
    EXPECT_EQ(greedy[0] + greedy[1], 13 + 14) << far;
    for (int draw = 0; draw < 50; ++draw) {
      const std::vector<int> chain = tarnvelt::ChooseChain(board, Strategy::Random, random);
      EXPECT_TRUE(FollowsTheRules(board, chain)) << draw;
    }
  }
}

TEST(SimulationBotTest, ABoardWithoutAnEqualNeighbourHasNoMove) {
  engine::Random random(1);
  for (Strategy strategy : {Strategy::Longest, Strategy::Greedy, Strategy::Random}) {
    EXPECT_TRUE(tarnvelt::ChooseChain(Board({}), strategy, random).empty()) << tarnvelt::StrategyName(strategy);
  }
}

// Everything but the wall-clock time.
nlohmann::json Figures(const tarnvelt::SimulationOptions& options, const std::vector<GameFigures>& figures) {
  // Going through the printed line and back compares the figures as the report writes them.
  nlohmann::json json = nlohmann::json::parse(tarnvelt::JsonLine(tarnvelt::SimulationJson(options, figures)));
  for (auto& game : json["figures"]) game.erase("wallSeconds");
  return json;
}

// Neither the sharing of games among jobs nor their timing may reach a figure or the order in
// which games are listed.
TEST(SimulationTest, FiguresForASeedAreTheSameAcrossRunsAndAcrossJobs) {
  tarnvelt::SimulationOptions options;
  options.games = 6;
  options.seed = 42;
  options.maxMoves = 250;
  const nlohmann::json one = Figures(options, tarnvelt::SimulateGames(options, 1, {}));
  const nlohmann::json four = Figures(options, tarnvelt::SimulateGames(options, 4, {}));
  const nlohmann::json again = Figures(options, tarnvelt::SimulateGames(options, 4, {}));
  EXPECT_EQ(one, four);
  EXPECT_EQ(four, again);
  ASSERT_EQ(one["figures"].size(), 6u);
  EXPECT_NE(one["figures"][0]["finalScore"], one["figures"][1]["finalScore"]) << "each game is dealt its own board";
  for (const auto& game : one["figures"]) EXPECT_GT(game["moves"].get<int>(), 20) << game;

  options.seed = 43;
  EXPECT_NE(Figures(options, tarnvelt::SimulateGames(options, 4, {})), one) << "another seed, other games";
}

// The simulator's coarser frames play the same games as the 60 frames a second of the game.
TEST(SimulationTest, TheSimulatorsFrameRateDealsTheSameGames) {
  tarnvelt::SimulationOptions options;
  options.games = 3;
  options.seed = 7;
  options.maxMoves = 200;
  const nlohmann::json coarse = Figures(options, tarnvelt::SimulateGames(options, 3, {}));
  // The first run kept the default frame time; the second differs from it in this option alone.
  options.frameTime = engine::kTicksPerFrame60;
  nlohmann::json fine = Figures(options, tarnvelt::SimulateGames(options, 3, {}));
  for (std::size_t game = 0; game < 3; ++game) {
    fine["figures"][game]["gameSeconds"] = coarse["figures"][game]["gameSeconds"];  // frames end on other ticks
  }
  EXPECT_EQ(coarse, fine);
}

TEST(SimulationTest, TheSummaryGivesMedianAndPercentilesOfEveryFigure) {
  std::vector<GameFigures> figures(10);
  for (int i = 0; i < 10; ++i) {
    figures[static_cast<std::size_t>(i)].moves = (i + 1) * 10;
    // Scores are decimal strings but must rank as numbers. Sorted as text, 10000 would follow 1000
    // and the fifth value would be 4000 instead of 5000.
    figures[static_cast<std::size_t>(i)].finalScore = std::to_string((i + 1) * 1000);
    // Five games hold exponent 10 and five hold 11, so ranks 1 and 5 give 1K and rank 9 gives 2K.
    figures[static_cast<std::size_t>(i)].highestExponent = 10 + i % 2;
  }
  const std::string table = tarnvelt::SummaryTable(figures);
  for (const char* row : {"moves per game", "final score", "highest block", "removals", "coins earned", "coins spent",
                          "power-ups bought", "wall time per game"}) {
    EXPECT_NE(table.find(row), std::string::npos) << row;
  }
  // Nearest rank: the 5th, 1st and 9th of ten.
  EXPECT_NE(table.find("moves per game                   50           10           90\n"), std::string::npos) << table;
  EXPECT_NE(table.find("final score                    5000         1000         9000\n"), std::string::npos) << table;
  EXPECT_NE(table.find("highest block                    1K           1K           2K\n"), std::string::npos) << table;
}

TEST(SimulationTest, TheProgramReportsWritesItsJsonAndDrawsItsPicture) {
  const char* binary = std::getenv("TARNVELT_BINARY");
  ASSERT_NE(binary, nullptr) << "run the tests through ctest";
  const fs::path dir = fs::temp_directory_path() / ("tarnvelt-simulate-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Single quotes keep paths with spaces whole for the shell. Standard error goes to a file, so
  // the pipe carries standard output alone.
  const std::string command = std::string("'") + binary + "' --simulate 2 --seed 3 --jobs 2 --strategy greedy --json '" +
                              (dir / "games.json").string() + "' --plot '" + (dir / "games.png").string() +
                              "' 2> '" + (dir / "progress.txt").string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // pclose returns a wait status, not the exit code, hence the macros below; -1 stands for a pipe
  // that did not open.
  const int status = pipe ? pclose(pipe) : -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_EQ(out.rfind("2 games, strategy greedy, seed 3, 2 jobs: ", 0), 0u) << out;
  EXPECT_NE(out.find("\nmoves per game "), std::string::npos) << out;

  std::ifstream progress(dir / "progress.txt");
  std::string progressText((std::istreambuf_iterator<char>(progress)), {});
  EXPECT_NE(progressText.find("simulate: 2/2 games"), std::string::npos) << progressText;

  std::ifstream json(dir / "games.json");
  // With exceptions turned off, malformed input gives a discarded value, which the assertion below
  // reports.
  const nlohmann::json games = nlohmann::json::parse(json, nullptr, false);
  ASSERT_FALSE(games.is_discarded());
  EXPECT_EQ(games["strategy"], "greedy");
  ASSERT_EQ(games["figures"].size(), 2u);
  EXPECT_FALSE(games["figures"][0]["stoppedAtMoveLimit"].get<bool>()) << "a complete game";

  std::ifstream picture(dir / "games.png", std::ios::binary);
  // A PNG opens with an 8-byte signature, the header chunk's 4-byte length and 4-byte type, then
  // width and height as big-endian 32-bit numbers.
  std::string head(24, '\0');
  picture.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // 0x04b0 is 1200 and 0x0384 is 900. The explicit length is needed because the literal contains
  // zero bytes, where the string would otherwise end.
  EXPECT_EQ(head.substr(16, 8), std::string("\0\0\x04\xb0\0\0\x03\x84", 8)) << "1200 × 900";
  fs::remove_all(dir);
}

}  // namespace

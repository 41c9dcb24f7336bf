#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/json.hpp"
#include "app/simulated_game.hpp"
#include "app/simulation_chart.hpp"
#include "app/simulation_bot.hpp"

namespace tarnvelt {

struct SimulationOptions {
  int games = 0;
  std::uint64_t seed = 1;
  Strategy strategy = Strategy::Longest;
  int jobs = 0;  // 0: one per core
  std::optional<std::string> json;
  std::optional<std::string> plot;
  // A game still going after this many moves is stopped there (and counted as stopped).
  int maxMoves = 20000;
  // Game time per frame. At 20 frames a second the seeded games came out figure for figure
  // as at 60 (checked on 36 games), in a third of the frames.
  engine::Ticks frameTime = engine::kTicksPerSecond / 20;
};

// The seed of game `index` of a run with this seed: far apart for neighbouring indices, since
// a game's generators take seeds counting up from its own.
std::uint64_t GameSeed(std::uint64_t seed, int index);

// The cores this process may run on (all of them, unless it was started bound to some).
int UsableCores();

// Plays the games on `jobs` worker threads, each game in a world of its own; the figures come
// in game order and are the same for any number of jobs. `progress` is called on the calling
// thread, a few times a second, with the number of games done.
std::vector<GameFigures> SimulateGames(const SimulationOptions& options, int jobs,
                                       const std::function<void(int done)>& progress);

// Every game's figures, and the options they were played with.
Json SimulationJson(const SimulationOptions& options, const std::vector<GameFigures>& figures);

// Median, 10th and 90th percentile of each figure, one row each.
std::string SummaryTable(const std::vector<GameFigures>& figures);

// Runs `tarnvelt --simulate`: progress on `err` (a bar when it is a terminal, else a line every
// few seconds), the summary on `out`, then the JSON and the picture (drawn by `write`) when
// asked for. Returns the exit status: 0, or 1 when a file cannot be written.
int RunSimulation(const SimulationOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal,
                  const PictureWriter& write);

}  // namespace tarnvelt

#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/ad_networks.hpp"
#include "app/balance_simulator.hpp"

namespace tarnvelt {

// What one run of the program was asked to do. Every option is declared in one place,
// command_line.cpp, with its help text; the README's option table follows `--help`.
struct CommandLine {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::optional<std::uint64_t> seed;
  bool fullscreen = false;
  bool windowed = false;
  std::optional<std::string> record;
  std::optional<std::string> replay;
  // Unset: the house network in a window, the scripted one headless.
  std::optional<AdNetworkChoice> ads;
  // --simulate N: the number of games; the simulation's other options (its seed is --seed).
  std::optional<int> simulate;
  SimulationOptions simulation;
  bool noAnalytics = false;
};

// Reads the command line into `options`. Returns nothing when the program should go on, else
// its exit status: 0 after --help or --version (printed on `out`), 2 after a bad command line
// (one line saying what is wrong, then the usage, on `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::ostream& out,
                                    std::ostream& err);

}  // namespace tarnvelt

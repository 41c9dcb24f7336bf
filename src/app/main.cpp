#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "app/automation_driver.hpp"
#include "app/desktop_game.hpp"
#include "backends/store/data_directory.hpp"
#include "backends/store/sqlite_preference_store.hpp"
#include "engine/log.hpp"

namespace {

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::optional<std::uint64_t> seed;
};

constexpr const char* kUsage =
    "usage: tarnvelt [--headless] [--data-dir DIR] [--seed N]\n"
    "  (no option)     play in a window\n"
    "  --headless      no window: read automation commands on standard input (docs/automation.md)\n"
    "  --data-dir DIR  keep saved games in DIR instead of $XDG_DATA_HOME/tarnvelt\n"
    "  --seed N        fix every random generator (tests and replays)\n";

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--data-dir" && i + 1 < argc) {
      options.dataDir = argv[++i];
    } else if (arg == "--seed" && i + 1 < argc) {
      const char* text = argv[++i];
      std::uint64_t seed = 0;
      auto [end, error] = std::from_chars(text, text + std::strlen(text), seed);
      if (error != std::errc() || *end != '\0') return std::nullopt;
      options.seed = seed;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  // From the first line on, the log goes to standard error (standard output is for answers).
  engine::Log::AddSink([](engine::LogLevel level, std::string_view message) {
    std::cerr << "[" << engine::LogLevelName(level) << "] " << message << '\n';
  });
  auto prefs = backends::OpenPreferenceStore(backends::DataDirectoryFromEnvironment(options->dataDir));
  if (!options->headless) return tarnvelt::RunDesktopGame(*prefs, options->seed);
  // Screenshots go through SDL's software renderer: never a window, never a sound device.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  tarnvelt::AutomationDriver driver(*prefs, options->seed);
  driver.Run(std::cin, std::cout);
  return 0;
}

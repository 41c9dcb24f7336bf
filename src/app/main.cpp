#include <iostream>
#include <optional>

#include "app/automation_driver.hpp"
#include "app/command_line.hpp"
#include "app/desktop_game.hpp"
#include "backends/sdl/screenshot.hpp"
#include "backends/store/data_directory.hpp"
#include "backends/store/sqlite_preference_store.hpp"
#include "engine/log.hpp"

int main(int argc, char** argv) {
  tarnvelt::CommandLine options;
  if (std::optional<int> status = tarnvelt::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *status;
  // From the first line on, the log goes to standard error (standard output is for answers).
  engine::Log::AddSink([](engine::LogLevel level, std::string_view message) {
    std::cerr << "[" << engine::LogLevelName(level) << "] " << message << '\n';
  });
  auto prefs = backends::OpenPreferenceStore(backends::DataDirectoryFromEnvironment(options.dataDir));
  if (!options.headless) return tarnvelt::RunDesktopGame(*prefs, options.seed, options.fullscreen);
  backends::KeepOffDisplayAndSound();
  tarnvelt::AutomationDriver driver(*prefs, options.seed, [](const engine::World& world, const std::string& path,
                                                                 std::string& error) {
    return backends::RenderScreenshot(world, path, error);
  });
  driver.Run(std::cin, std::cout);
  return 0;
}

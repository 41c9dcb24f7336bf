#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "app/automation_driver.hpp"
#include "app/balance_simulator.hpp"
#include "app/command_line.hpp"
#include "app/desktop_game.hpp"
#include "app/replay_player.hpp"
#include "app/session_recorder.hpp"
#include "backends/analytics/file_analytics_client.hpp"
#include "backends/sdl/screenshot.hpp"
#include "backends/store/data_directory.hpp"
#include "backends/store/data_directory_lock.hpp"
#include "backends/store/sqlite_preference_store.hpp"
#include "engine/log.hpp"

namespace {

// A recording must know its seed: without --seed, one is drawn here.
std::uint64_t DrawSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace

int main(int argc, char** argv) {
  tarnvelt::CommandLine options;
  if (std::optional<int> status = tarnvelt::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *status;
  if (options.simulate) {
    backends::KeepOffDisplayAndSound();  // the picture is drawn in software
    // Thousands of games: only their errors are worth a line.
    engine::Log::AddSink([](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) std::cerr << "[error] " << message << '\n';
    });
    return tarnvelt::RunSimulation(options.simulation, std::cout, std::cerr, isatty(STDERR_FILENO) != 0,
                                   [](const engine::World& world, const std::string& path, std::string& error) {
                                     return backends::RenderScreenshot(world, path, error);
                                   });
  }
  // One malloc arena for every thread but a simulation's games: the workers (analytics, the
  // store's opening, labels, sound) each kept a heap of their own, mostly free once their work
  // was handed over, about 250 KiB of the window's peak. Their few allocations at a time wait
  // little on the shared one.
  mallopt(M_ARENA_MAX, 1);
  // From the first line on, the log goes to standard error (standard output is for answers).
  engine::Log::AddSink([](engine::LogLevel level, std::string_view message) {
    std::cerr << "[" << engine::LogLevelName(level) << "] " << message << '\n';
  });
  if (options.replay && options.windowed) return tarnvelt::RunDesktopReplay(*options.replay);
  if (options.replay) return tarnvelt::RunReplay(*options.replay, {}, std::cout, std::cerr);
  std::unique_ptr<tarnvelt::SessionRecorder> recorder;
  if (options.record) {
    std::string error;
    if (!(recorder = tarnvelt::SessionRecorder::Create(*options.record, error))) {
      std::cerr << "tarnvelt: " << error << '\n';
      return 1;
    }
    if (!options.seed) options.seed = DrawSeed();
  }
  const std::filesystem::path dataDir = backends::DataDirectoryFromEnvironment(options.dataDir);
  // Held until the process ends, so a second game on this directory cannot lose our progress.
  const backends::DataDirectoryLock lock(dataDir);
  if (lock.GetState() == backends::DataDirectoryLock::State::InUse) {
    return options.headless ? tarnvelt::RefuseEveryCommand(std::cin, std::cout) : tarnvelt::ReportAlreadyRunning();
  }
  // Outlives the game; a run given --data-dir keeps its events there too.
  backends::FileAnalyticsClient analytics(backends::StateDirectoryFromEnvironment(options.dataDir), !options.noAnalytics);
  if (!options.headless) {
    // The store opens on a worker while the window opens: one waits on the disk, the other on
    // the display server.
    return tarnvelt::RunDesktopGame(std::async(std::launch::async, backends::OpenPreferenceStore, dataDir),
                                    backends::CacheDirectoryFromEnvironment(options.dataDir), options.seed, options.fullscreen, recorder.get(),
                                    options.ads.value_or(tarnvelt::AdNetworkChoice::House), &analytics);
  }
  auto prefs = backends::OpenPreferenceStore(dataDir);
  backends::KeepOffDisplayAndSound();
  tarnvelt::AutomationDriver driver(
      *prefs, options.seed,
      [](const engine::World& world, const std::string& path, std::string& error) {
        return backends::RenderScreenshot(world, path, error);
      },
      recorder.get(), options.ads.value_or(tarnvelt::AdNetworkChoice::Scripted), &analytics);
  driver.Run(std::cin, std::cout);
  return 0;
}

#include "app/desktop_game.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/replay_file.hpp"
#include "app/replay_player.hpp"
#include "app/session_recorder.hpp"
#include "backends/sdl/desktop_front_end.hpp"
#include "board/app_constant.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "scene/game_play_scene.hpp"

namespace tarnvelt {

namespace {

bool EnvironmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::string(value) == "1";
}

// 0: no limit.
long FrameLimit() {
  const char* value = std::getenv("TARNVELT_FRAMES");
  return value ? std::strtol(value, nullptr, 10) : 0;
}

void ReportFirstFrame() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::cerr << "first-frame-us " << std::chrono::duration_cast<std::chrono::microseconds>(now).count()
            << std::endl;
}

}  // namespace

int ReportAlreadyRunning() {
  constexpr const char* kMessage = "Tarnvelt is already running";
  std::cerr << kMessage << std::endl;
  backends::ShowDesktopMessage(kMessage);
  return 1;
}

int RunDesktopGame(std::future<std::unique_ptr<engine::PreferenceStore>> opening, std::optional<std::uint64_t> seed,
                   bool fullscreen, SessionRecorder* recorder, AdNetworkChoice ads,
                   analytics::AnalyticsClient* analytics) {
  std::string error;
  std::unique_ptr<backends::DesktopFrontEnd> frontEnd = backends::DesktopFrontEnd::Open(error);
  if (!frontEnd) {
    engine::Log::Error("Tarnvelt cannot start: " + error);
    return 1;
  }
  if (fullscreen) frontEnd->ToggleFullscreen();
  frontEnd->DrawEveryFrame(EnvironmentFlag("TARNVELT_DRAW_EVERY_FRAME"));
  if (EnvironmentFlag("TARNVELT_REPORT_FIRST_FRAME")) frontEnd->OnFirstFrame(ReportFirstFrame);
  engine::Random::SetGlobalSeed(seed);
  const std::unique_ptr<engine::PreferenceStore> store = opening.get();
  engine::PreferenceStore& prefs = *store;
  AdNetworks networks;
  {
    engine::World world(frontEnd->Services(prefs));
    RegisterGamePlayScene(world, GameServices{networks.Choose(ads, world), analytics,
                                              EnvironmentFlag("TARNVELT_START_IN_PLAY")});
    if (recorder) {
      recorder->Begin(seed.value_or(0), "window", prefs, frontEnd->NetworkReachable(), ads);
      frontEnd->Listen(recorder);
    }
    world.LoadSceneNow(kGamePlayScene);
    frontEnd->Run(world, FrameLimit());
    if (recorder) recorder->End(SummarizeSession(world, prefs));
  }
  if (EnvironmentFlag("TARNVELT_REPORT_LONGEST_FRAME")) {
    std::cerr << "longest-frame-us " << frontEnd->LongestFrame().count() << std::endl;
    std::cerr << "longest-work-us " << frontEnd->LongestWork().count() << std::endl;
  }
  prefs.Flush();
  frontEnd.reset();
  return 0;
}

int RunDesktopReplay(const std::string& path) {
  std::string error;
  std::unique_ptr<backends::DesktopFrontEnd> frontEnd = backends::DesktopFrontEnd::Open(error);
  if (!frontEnd) {
    engine::Log::Error("Tarnvelt cannot show the replay: " + error);
    return 1;
  }
  ReplayScreen screen{&frontEnd->Presenter(), [&](engine::Ticks frameTime) { return frontEnd->Watch(frameTime); }};
  return RunReplay(path, screen, std::cout, std::cerr);
}

}  // namespace tarnvelt

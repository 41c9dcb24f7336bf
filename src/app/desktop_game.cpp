/*
 * Runs the game, or a recording, in a desktop window. RunDesktopGame opens the front end first,
 * then waits for the preference store, builds the world on both and runs it until the front end
 * returns; teardown goes in a fixed order, because the world uses the front end and the store.
 * Environment variables switch on the measurements. The build ID read from the running executable
 * labels the cached music loops.
 */
#include "app/desktop_game.hpp"

#include <elf.h>
#include <link.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/game_version.hpp"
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
  // Text that is not a number reads as 0 too, and so sets no limit.
  const char* value = std::getenv("TARNVELT_FRAMES");
  return value ? std::strtol(value, nullptr, 10) : 0;
}

// Reads the build ID note of the first object the loader lists: the executable itself.
int ReadBuildId(dl_phdr_info* info, std::size_t, void* out) {
  auto& id = *static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum && id.empty(); ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    // Program headers hold link-time addresses; dlpi_addr is how far the loader shifted the
    // object.
    const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
    const unsigned char* end = at + segment.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, at, sizeof note);
      const unsigned char* name = at + sizeof note;
      // Name and descriptor are each padded to a multiple of 4: 5 bytes take up 8, while 20 stay
      // 20.
      const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
      at = desc + ((note.n_descsz + 3) & ~3u);
      // A note whose sizes run past the segment ends the walk before its name or descriptor is
      // read.
      if (at > end) break;
      if (note.n_type != NT_GNU_BUILD_ID || note.n_namesz != 4 || std::memcmp(name, "GNU", 4) != 0) continue;
      // Two hex digits a byte: a 20-byte ID becomes 40 characters.
      for (unsigned k = 0; k < note.n_descsz; ++k) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", desc[k]);
        id += hex;
      }
      break;
    }
  }
  // A non-zero result stops dl_iterate_phdr, so no object after the first is visited.
  return 1;
}

// The version and the executable's build ID (the linker's hash of its code), which changes
// with any change to the code: what a file made from the game's code (the music) is good
// for. Empty without a build ID: then no such file is kept.
std::string GameBuild() {
  std::string id;
  dl_iterate_phdr(ReadBuildId, &id);
  return id.empty() ? "" : std::string(GameVersion()) + " " + id;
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

int RunDesktopGame(std::future<std::unique_ptr<engine::PreferenceStore>> opening, std::filesystem::path cache,
                   std::optional<std::uint64_t> seed, bool fullscreen, SessionRecorder* recorder, AdNetworkChoice ads,
                   analytics::AnalyticsClient* analytics) {
  std::string error;
  std::unique_ptr<backends::DesktopFrontEnd> frontEnd = backends::DesktopFrontEnd::Open(error);
  if (!frontEnd) {
    // On this early return the store may still be opening; a future from std::async waits for its
    // task when it is destroyed.
    engine::Log::Error("Tarnvelt cannot start: " + error);
    return 1;
  }
  frontEnd->KeepLoopsIn(std::move(cache), GameBuild());
  if (fullscreen) frontEnd->ToggleFullscreen();
  frontEnd->DrawEveryFrame(EnvironmentFlag("TARNVELT_DRAW_EVERY_FRAME"));
  if (EnvironmentFlag("TARNVELT_REPORT_FIRST_FRAME")) frontEnd->OnFirstFrame(ReportFirstFrame);
  // Comes before the world and its scene are built, so whatever they draw already follows the
  // seed.
  engine::Random::SetGlobalSeed(seed);
  // Blocks until the store is open, and rethrows here an exception thrown while opening it.
  const std::unique_ptr<engine::PreferenceStore> store = opening.get();
  engine::PreferenceStore& prefs = *store;
  // Declared outside the block below, so the networks outlive the world whose game uses them.
  AdNetworks networks;
  {
    engine::World world(frontEnd->Services(prefs));
    RegisterGamePlayScene(world, GameServices{networks.Choose(ads, world), analytics,
                                              EnvironmentFlag("TARNVELT_START_IN_PLAY")});
    if (recorder) {
      // The recording begins before the scene loads, so it is handed the preferences as they were
      // before the game could change them.
      recorder->Begin(seed.value_or(0), "window", prefs, frontEnd->NetworkReachable(), ads);
      frontEnd->Listen(recorder);
    }
    world.LoadSceneNow(kGamePlayScene);
    frontEnd->Run(world, FrameLimit());
    // The summary reads the live world, so it has to be taken inside this block.
    if (recorder) recorder->End(SummarizeSession(world, prefs));
  }
  if (EnvironmentFlag("TARNVELT_REPORT_LONGEST_FRAME")) {
    std::cerr << "longest-frame-us " << frontEnd->LongestFrame().count() << std::endl;
    std::cerr << "longest-work-us " << frontEnd->LongestWork().count() << std::endl;
  }
  // The world is gone by now, so anything it stored while closing is flushed too.
  prefs.Flush();
  // Locals are destroyed in reverse order, which would take the store away before the front end
  // that was handed it; closing the front end here avoids that.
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
  // The callback borrows `frontEnd`, which lives until RunReplay has returned.
  ReplayScreen screen{&frontEnd->Presenter(), [&](engine::Ticks frameTime) { return frontEnd->Watch(frameTime); }};
  return RunReplay(path, screen, std::cout, std::cerr);
}

}  // namespace tarnvelt

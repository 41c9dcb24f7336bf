#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "app/ad_networks.hpp"

namespace engine {
class PreferenceStore;
}

namespace analytics {
class AnalyticsClient;
}

namespace tarnvelt {

class SessionRecorder;

// Plays the game in a desktop window (or full screen) until the player closes it; the store
// is flushed before it returns. The store may still be opening (on another thread) when this
// is called: the window opens meanwhile, and the game waits for the store only to build its
// scene. Returns the process exit code: 0, or 1 when the game cannot start (no display,
// no font), after a clear message in the log.
//
// For measurements, three variables of the environment: TARNVELT_FRAMES=N quits after N
// frames, TARNVELT_DRAW_EVERY_FRAME=1 draws still frames too, TARNVELT_REPORT_FIRST_FRAME=1
// prints "first-frame-us <wall clock in microseconds>" to standard error at the first frame.
//
// The music is kept in `cache` (made there on the first start).
//
// With a recorder (which needs a seed) the session is written down as it is played.
// The ads come from `ads`: the house network unless the command line chose otherwise.
int RunDesktopGame(std::future<std::unique_ptr<engine::PreferenceStore>> opening, std::filesystem::path cache,
                   std::optional<std::uint64_t> seed, bool fullscreen,
                   SessionRecorder* recorder, AdNetworkChoice ads = AdNetworkChoice::House,
                   analytics::AnalyticsClient* analytics = nullptr);

// A recording played back in a window at its own pace (docs/replays.md); the exit status is
// RunReplay's, or 1 when no window can be opened.
int RunDesktopReplay(const std::string& path);

// A second windowed game on a data directory in use: says "Tarnvelt is already running" on
// standard error and in a short message box (when a display can show one), raises nothing,
// and returns 1 for the exit status.
int ReportAlreadyRunning();

}  // namespace tarnvelt

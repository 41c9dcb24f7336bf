#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_session.hpp"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace backends {
class FileAnalyticsClient;
}

namespace tarnvelt {

class SessionRecorder;

// Drives the game from text commands, one per line, each answered by one line of JSON. The
// store is open from the start; the scene is built at the first command that needs it, so a
// caller can lay out a saved game first. The commands are documented in docs/automation.md.
// A second driver on a data directory in use answers every command with
// {"ok":false,"error":"data directory in use"} until the end of its input or "quit", and
// returns 1 for the exit status. It never builds a game nor opens the store.
int RefuseEveryCommand(std::istream& in, std::ostream& out);

class AutomationDriver {
 public:
  // Draws the world's current frame into a PNG file; false with `error` on failure. Given by
  // whoever starts the driver, so the driver itself needs no renderer.
  using ScreenshotWriter = std::function<bool(const engine::World& world, const std::string& path, std::string& error)>;

  // Without a screenshot writer, `screenshot` answers that it is not available. With a
  // recorder the session is written down as it runs (docs/replays.md).
  AutomationDriver(engine::PreferenceStore& prefs, std::optional<std::uint64_t> seed,
                   ScreenshotWriter screenshot = {}, SessionRecorder* recorder = nullptr,
                   AdNetworkChoice ads = AdNetworkChoice::Scripted, backends::FileAnalyticsClient* analytics = nullptr);
  ~AutomationDriver();
  AutomationDriver(const AutomationDriver&) = delete;
  AutomationDriver& operator=(const AutomationDriver&) = delete;

  // Reads commands until "quit" or the end of the input, then ends the recording and flushes
  // the store.
  void Run(std::istream& in, std::ostream& out);
  // One command; `quit` is set when the driver should stop.
  std::string Execute(std::string_view line, bool& quit);

 private:
  struct LogLine {
    std::string level;
    std::string message;
  };
  using Args = std::vector<std::string_view>;

  std::string Frames(const Args& args);
  std::string Seconds(const Args& args);
  std::string Pointer(std::string_view kind, const Args& args);
  std::string TileCommand(const Args& args);
  std::string Drag(const Args& args);
  std::string Tap(const Args& args);
  std::string Click(const Args& args);
  std::string Call(const Args& args);
  std::string Type(std::string_view path, std::string_view text);
  std::string Tree();
  std::string State();
  std::string Prefs();
  std::string Pref(const Args& args, std::string_view text);
  std::string PrefClear();
  std::string Events();
  std::string Network(const Args& args);
  std::string Ads(const Args& args, std::string_view line);
  std::string Pause(bool paused);
  std::string Screenshot(std::string_view path);

  void EnsureStarted();
  std::string Ok() const;

  engine::PreferenceStore& prefs_;
  backends::FileAnalyticsClient* analytics_;
  GameSession session_;
  ScreenshotWriter screenshot_;
  int logSink_ = 0;
  std::mutex logMutex_;
  std::vector<LogLine> logLines_;
};

}  // namespace tarnvelt

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ad_networks.hpp"
#include "app/replay_file.hpp"
#include "backends/headless/headless_backend.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"

namespace analytics {
class AnalyticsClient;
}
namespace engine {
class PreferenceStore;
class Presenter;
class World;
}  // namespace engine

namespace tarnvelt {

class GridHolder;
class SessionRecorder;

// The game on the headless backend: one world with the scene "GamePlay", stepped at exactly
// 60 frames a second unless told otherwise. The automation driver, replays and the tests all
// run the game through it; with a recorder, everything it is told is written down.
class GameSession {
 public:
  // With a seed every generator of the game repeats; without, each is seeded by the platform.
  // A presenter (a window showing a replay) is handed every frame.
  GameSession(engine::PreferenceStore& prefs, std::optional<std::uint64_t> seed,
              engine::Presenter* presenter = nullptr, AdNetworkChoice ads = AdNetworkChoice::Scripted,
              analytics::AnalyticsClient* analytics = nullptr);
  ~GameSession();

  // Records the session from its start on; needs a seed. Before Start only.
  void Record(SessionRecorder& recorder);

  // Builds the scene; the store may be laid out before this.
  void Start();
  bool Started() const { return started_; }

  // Frames of the frame time (1/60 s unless set), or one frame of any time.
  void Step(int frames = 1);
  void StepTime(engine::Ticks delta);
  void SetFrameTime(engine::Ticks frameTime) { frameTime_ = frameTime; }

  engine::World& World() { return *world_; }
  backends::HeadlessBackend& Backend() { return backend_; }
  // The scripted network (the game talks to it only when it was chosen) and the house one.
  AdNetworks& Ads() { return ads_; }
  engine::PreferenceStore& Prefs() { return prefs_; }
  // The live board, or nullptr before start.
  GridHolder* Grid() const;
  // Screen position (logical pixels) of the tile in a board slot.
  engine::Vec2 TilePosition(int slot) const;

  // A pointer event for the next frame, in logical pixels.
  void Queue(engine::Pointer::EventKind kind, engine::Vec2 at);
  void Press(engine::Vec2 at) { Queue(engine::Pointer::EventKind::Down, at); }
  void Move(engine::Vec2 to) { Queue(engine::Pointer::EventKind::Move, to); }
  // Where the pointer was last sent.
  void Release() { Queue(engine::Pointer::EventKind::Up, pointer_); }
  // Press on the first slot's tile, 2 frames, move to each next one with 2 frames each,
  // release, 1 frame.
  void Drag(const std::vector<int>& slots);
  // Press, 2 frames, release, 1 frame.
  void Tap(int slot);
  // Clicks a button by object path as a user would: refused when it is hidden or not
  // interactable. Returns an error text, or an empty one when the button was clicked.
  std::string Click(std::string_view path);
  // The system back key.
  void Back();
  void Pause(bool paused);
  void SetNetworkReachable(bool reachable);
  // "Class.Operation" of a live component; an error text, or an empty one.
  std::string Call(std::string_view classAndOperation);
  // Types into a text input and ends the edit; an error text, or an empty one.
  std::string Type(std::string_view path, std::string_view text);
  void SetPrefInt(std::string_view key, std::int32_t value);
  void SetPrefText(std::string_view key, std::string_view value);
  void ClearPrefs();

  // The board, score and coins now.
  SessionSummary Summary() const;
  // Writes the end of the recording, if there is one.
  void Finish();

 private:
  engine::PreferenceStore& prefs_;
  std::optional<std::uint64_t> seed_;
  backends::HeadlessBackend backend_;
  AdNetworks ads_;
  std::unique_ptr<engine::World> world_;
  bool started_ = false;
  engine::Vec2 pointer_;
  engine::Ticks frameTime_ = engine::kTicksPerFrame60;
  SessionRecorder* recorder_ = nullptr;
};

}  // namespace tarnvelt

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace tarnvelt {

class GridHolder;

// The game on the headless backend: one world with the scene "GamePlay", stepped at exactly
// 60 frames a second. The automation driver and the tests both run the game through it.
class GameSession {
 public:
  // With a seed every generator of the game repeats; without, each is seeded by the platform.
  GameSession(engine::PreferenceStore& prefs, std::optional<std::uint64_t> seed);
  ~GameSession();

  // Builds the scene; the store may be laid out before this.
  void Start();
  bool Started() const { return started_; }

  void Step(int frames = 1);

  engine::World& World() { return *world_; }
  backends::HeadlessBackend& Backend() { return backend_; }
  engine::PreferenceStore& Prefs() { return prefs_; }
  // The live board, or nullptr before start.
  GridHolder* Grid() const;
  // Screen position (logical pixels) of the tile in a board slot.
  engine::Vec2 TilePosition(int slot) const;

  // Pointer events for the next frame; a release goes where the pointer was last sent.
  void Press(engine::Vec2 at);
  void Move(engine::Vec2 to);
  void Release();
  // Press on the first slot's tile, 2 frames, move to each next one with 2 frames each,
  // release, 1 frame.
  void Drag(const std::vector<int>& slots);
  // Press, 2 frames, release, 1 frame.
  void Tap(int slot);
  // Clicks a button by object path as a user would: refused when it is hidden or not
  // interactable. Returns an error text, or an empty one when the button was clicked.
  std::string Click(std::string_view path);

 private:
  engine::PreferenceStore& prefs_;
  backends::HeadlessBackend backend_;
  std::unique_ptr<engine::World> world_;
  bool started_ = false;
  engine::Vec2 pointer_;
};

}  // namespace tarnvelt

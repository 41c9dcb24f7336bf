#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "board/grid_holder.hpp"
#include "engine/big_integer.hpp"
#include "engine/memory_preference_store.hpp"

namespace tarnvelt::test {

// The game on the headless backend for scenario tests: a fresh in-memory store (or the
// caller's), fixed seeds and fresh run-time flags, 60 frames a second.
class GameHarness {
 public:
  static constexpr std::uint64_t kSeed = 20261222;

  explicit GameHarness(std::uint64_t seed = kSeed, AdNetworkChoice ads = AdNetworkChoice::Scripted,
                       analytics::AnalyticsClient* analytics = nullptr);
  explicit GameHarness(engine::PreferenceStore& prefs, std::uint64_t seed = kSeed);

  // Lays out a game in progress in the store (before Start): values in slot order, score,
  // the new-game spawn range, sound and vibration on.
  void SaveGame(const std::vector<engine::BigInteger>& values, const std::string& score);
  // Marks the tutorial as done so the board starts in normal play.
  void SetNormalPlay();

  // Builds the scene: the loading cover is up, the main menu comes next.
  void Start() { session_.Start(); }
  // Steps until the loading cover has handed over to the main menu.
  void WaitForMenu();
  // From the loading cover or the menu into the game, as a player pressing Play (and
  // closing the interstitial that comes first when one is loaded).
  void EnterGame();
  void Step(int frames = 1) { session_.Step(frames); }
  // ceil(seconds × 60) frames.
  void StepSeconds(double seconds);

  void Press(engine::Vec2 at) { session_.Press(at); }
  void Move(engine::Vec2 to) { session_.Move(to); }
  void Release() { session_.Release(); }
  void PressTile(int slot) { Press(TilePosition(slot)); }
  void MoveToTile(int slot) { Move(TilePosition(slot)); }
  void Drag(const std::vector<int>& slots) { session_.Drag(slots); }
  void Tap(int slot) { session_.Tap(slot); }
  // Clicks a button by path under the canvas ("GameOverPanel/OnGameRestart"); fails the
  // test when the button cannot be clicked.
  void Click(const std::string& path);
  // Whether the object at Canvas/`path` exists and shows.
  bool Visible(const std::string& path);

  engine::Vec2 TilePosition(int slot) const { return session_.TilePosition(slot); }
  GridHolder& Grid() const;
  engine::BigInteger TileValue(int slot) const;
  std::string TileLabel(int slot) const;
  std::vector<engine::BigInteger> Values() const;
  // Sounds played and haptics felt since the last call.
  std::vector<std::string> TakeSounds();
  std::vector<engine::HapticKind> TakeHaptics();

  engine::PreferenceStore& Prefs() { return session_.Prefs(); }
  engine::World& World() { return session_.World(); }
  backends::HeadlessBackend& Backend() { return session_.Backend(); }
  backends::ScriptedAdNetwork& Ads() { return session_.Ads().Scripted(); }
  // Null unless the harness was made with the house network.
  backends::HouseAdNetwork* HouseAds() { return session_.Ads().House(); }

 private:
  engine::MemoryPreferenceStore ownStore_;
  GameSession session_;
};

}  // namespace tarnvelt::test

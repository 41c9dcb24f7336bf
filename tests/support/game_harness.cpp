/*
 * Drives a whole game session from a test: it prepares the store, steps frames, clicks through the
 * menu and reads back tiles, sounds and haptics. The usual order is SaveGame or SetNormalPlay,
 * then Start, then EnterGame, after which the grid can be read. Input and stepping go through the
 * session, while run-time flags are static and shared by every harness in the process.
 */
#include "support/game_harness.hpp"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "board/app_constant.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "screens/main_menu_panel.hpp"

namespace tarnvelt::test {

namespace {
// Called inside the initializer of session_, so the static flags left by an earlier test are reset
// before the session is constructed. It returns the store only to fit into that argument list.
engine::PreferenceStore& FreshFlags(engine::PreferenceStore& prefs) {
  AppConstant::ResetRunTimeFlags();
  MainMenuPanel::anim = 0;
  return prefs;
}
}  // namespace

GameHarness::GameHarness(std::uint64_t seed, AdNetworkChoice ads, analytics::AnalyticsClient* analytics)
    : session_(FreshFlags(ownStore_), seed, nullptr, ads, analytics) {}

GameHarness::GameHarness(engine::PreferenceStore& prefs, std::uint64_t seed)
    : session_(FreshFlags(prefs), seed) {}

// The board is stored as decimal numbers joined by commas: 2, 4 and 8 become "2,4,8".
void GameHarness::SaveGame(const std::vector<engine::BigInteger>& values, const std::string& score) {
  std::string board;
  for (const auto& value : values) {
    if (!board.empty()) board += ',';
    board += engine::ToDecimal(value);
  }
  Prefs().SetString(AppConstant::saveTilesNum, board);
  Prefs().SetString(AppConstant::currentGameScore, score);
  Prefs().SetInt(AppConstant::isStartFromZero, 1);
  // What every game in progress has stored besides its board.
  Prefs().SetInt(AppConstant::minValuePowCnt, 1);
  Prefs().SetInt(AppConstant::maxValePowCount, 7);
  Prefs().SetInt(AppConstant::isSoundEnable, 1);
  Prefs().SetInt(AppConstant::isVibrationEnable, 1);
  SetNormalPlay();
}

void GameHarness::SetNormalPlay() { Prefs().SetInt(AppConstant::isStartTutorial, 1); }

// The small subtraction keeps a product that rounding left just above a whole number from costing
// an extra frame. 0.5 s gives 30 frames; 0.51 s gives 30.6, so 31.
void GameHarness::StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }

void GameHarness::WaitForMenu() {
  // 600 frames are 10 s at 60 a second. The cover is checked before each step, so no frame passes
  // when it is already gone.
  for (int frame = 0; frame < 600; ++frame) {
    engine::GameObject* cover = World().Find("Canvas/LoadingSpritePanel");
    if (!cover || !cover->ActiveSelf()) return;
    Step();
  }
  ADD_FAILURE() << "the loading cover did not hand over within 10 s";
}

void GameHarness::EnterGame() {
  WaitForMenu();
  Click("MainMenuPanel/PlayGame");
  Step();
  if (!AppConstant::isStartBtnAdShowing) return;
  // The play button's interstitial came first; the player closes it.
  if (HouseAds()) {
    // This goes to the session directly because Click would put "Canvas/" in front of the path.
    std::string error = session_.Click("HouseAdCard/CloseBtn");
    if (!error.empty()) ADD_FAILURE() << error;
  } else {
    Ads().Close();
  }
  Step(2);
}

void GameHarness::Click(const std::string& path) {
  std::string error = session_.Click("Canvas/" + path);
  // ADD_FAILURE marks the test as failed but lets it run on, so code after a failed click still
  // executes.
  if (!error.empty()) ADD_FAILURE() << error;
}

bool GameHarness::Visible(const std::string& path) {
  engine::GameObject* object = World().Find("Canvas/" + path);
  return object && object->ActiveInHierarchy();
}

GridHolder& GameHarness::Grid() const {
  GridHolder* grid = session_.Grid();
  // A reference cannot be null, so a missing grid throws; the tile readers below inherit this.
  if (!grid) throw std::logic_error("the game has not started");
  return *grid;
}

engine::BigInteger GameHarness::TileValue(int slot) const { return Grid().tiles.at(slot)->num; }

std::string GameHarness::TileLabel(int slot) const {
  return Grid().tiles.at(slot)->Object().GetComponentInChildren<engine::Text>()->GetText();
}

std::vector<engine::BigInteger> GameHarness::Values() const {
  std::vector<engine::BigInteger> values;
  for (Tile* tile : Grid().tiles) values.push_back(tile->num);
  return values;
}

std::vector<std::string> GameHarness::TakeSounds() {
  std::vector<std::string> sounds;
  for (const auto& event : Backend().audio.TakeEvents()) {
    // Events of other kinds are taken from the device too and dropped here.
    if (event.kind == backends::RecordingAudioDevice::Event::Kind::Play) sounds.push_back(event.clip);
  }
  return sounds;
}

std::vector<engine::HapticKind> GameHarness::TakeHaptics() { return Backend().haptics.TakeKinds(); }

}  // namespace tarnvelt::test

/*
 * Drives one game world on the headless backend, in frames the caller asks for. Input and outside
 * events pass through the session, which notes them in the recorder, if one is set, and then hands
 * them to the world, the platform or the store. Start must come before frames and clicks are of
 * use, since it loads the scene; the recorder has to be set before it, because the recording
 * begins there. Finish closes the recording with a summary of the board.
 */
#include "app/game_session.hpp"

#include "app/session_recorder.hpp"
#include "app/world_walk.hpp"
#include "backends/render/ui_hit_test.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/random.hpp"
#include "engine/text_input.hpp"
#include "engine/world.hpp"
#include "scene/game_play_scene.hpp"

namespace tarnvelt {

GameSession::GameSession(engine::PreferenceStore& prefs, std::optional<std::uint64_t> seed,
                         engine::Presenter* presenter, AdNetworkChoice ads,
                         analytics::AnalyticsClient* analytics)
    : prefs_(prefs), seed_(seed) {
  // Seeding comes before the world exists, so nothing built in it draws from an unseeded
  // generator.
  engine::Random::SetGlobalSeed(seed);
  engine::Services services = backend_.MakeServices(&prefs_);
  services.presenter = presenter;
  world_ = std::make_unique<engine::World>(services);
  RegisterGamePlayScene(*world_, GameServices{ads_.Choose(ads, *world_), analytics});
}

// Defined here because the header only declares World, and unique_ptr needs the complete type to
// delete it.
GameSession::~GameSession() = default;

void GameSession::Record(SessionRecorder& recorder) { recorder_ = &recorder; }

void GameSession::Start() {
  // A second call does nothing, so the scene is loaded and the recording begun only once.
  if (started_) return;
  started_ = true;
  if (recorder_) {
    // Must precede the scene's loading, so that the recorder is given the store as it was laid out
    // before the game touched it.
    recorder_->Begin(seed_.value_or(0), "headless", prefs_, backend_.platform.NetworkReachable(), ads_.Chosen());
  }
  world_->LoadSceneNow(kGamePlayScene);
}

void GameSession::Step(int frames) {
  for (int i = 0; i < frames; ++i) StepTime(frameTime_);
}

void GameSession::StepTime(engine::Ticks delta) {
  if (recorder_) recorder_->Frame(delta);
  world_->Frame(delta);
  // The local clock moves after the frame, which therefore still sees the earlier time.
  // Multiplying first keeps the fraction of a second: a frame of 1/60 s gives 16666 microseconds,
  // the rest being cut off.
  backend_.platform.AdvanceLocalTime(std::chrono::microseconds(delta * 1000000 / engine::kTicksPerSecond));
}

// The board pointer is static, not this session's own, so it is given out only once this session
// has started.
GridHolder* GameSession::Grid() const { return started_ ? GridHolder::grid : nullptr; }

engine::Vec2 GameSession::TilePosition(int slot) const {
  GridHolder* grid = Grid();
  // With no board, a slot out of range or an empty slot, the result is a default Vec2 and not an
  // error.
  if (!grid || slot < 0 || slot >= GridHolder::kTileCount || !grid->tiles[slot]) return {};
  return grid->tiles[slot]->Object().ScreenPosition();
}

void GameSession::Queue(engine::Pointer::EventKind kind, engine::Vec2 at) {
  // Remembered so that Release can lift the pointer where it last was.
  pointer_ = at;
  world_->Input().Queue(kind, at);
  if (recorder_) recorder_->Pointer(kind, at);
}

// Each position is looked up just before its move, after the earlier frames have run, so a tile
// that shifted is still met. Three slots take 2 + 2 + 2 + 1 = 7 frames.
void GameSession::Drag(const std::vector<int>& slots) {
  if (slots.empty()) return;
  Press(TilePosition(slots.front()));
  Step(2);
  for (std::size_t i = 1; i < slots.size(); ++i) {
    Move(TilePosition(slots[i]));
    Step(2);
  }
  Release();
  Step(1);
}

void GameSession::Tap(int slot) { Drag({slot}); }

std::string GameSession::Click(std::string_view path) {
  std::string name(path);
  engine::GameObject* object = world_->Find(path);
  if (!object) return "no object '" + name + "'";
  auto* button = object->GetComponent<engine::Button>();
  if (!button) return "'" + name + "' is not a button";
  if (!object->ActiveInHierarchy()) return "'" + name + "' is hidden";
  if (!button->interactable || !button->Enabled()) return "'" + name + "' is not interactable";
  // Noted before the press, while the object is still as the user saw it; a press the button then
  // refuses is therefore in the recording as well.
  if (recorder_) recorder_->Clicked(*object);
  if (!button->Click()) return "'" + name + "' takes no press while its panel is closing";
  return "";
}

void GameSession::Back() {
  if (recorder_) recorder_->Back();
  if (engine::Button* back = backends::BackButton(*world_)) back->Click();
}

void GameSession::Pause(bool paused) {
  if (recorder_) recorder_->Paused(paused);
  world_->ApplicationPause(paused);
}

void GameSession::SetNetworkReachable(bool reachable) {
  if (recorder_) recorder_->Network(reachable);
  backend_.platform.SetNetworkReachable(reachable);
}

std::string GameSession::Call(std::string_view classAndOperation) {
  // Noted before the outcome is known, so a call that returns an error is recorded too.
  if (recorder_) recorder_->Called(classAndOperation);
  return CallOperation(*world_, classAndOperation);
}

std::string GameSession::Type(std::string_view path, std::string_view text) {
  if (path.empty()) return "usage: type PATH TEXT";
  engine::GameObject* object = world_->Find(path);
  auto* input = object ? object->GetComponent<engine::TextInput>() : nullptr;
  if (!input) return "no text input '" + std::string(path) + "'";
  if (!input->Focus()) return "'" + std::string(path) + "' is hidden or not interactable";
  // Unlike Call, typing is noted only once the input has been found and has taken the focus.
  if (recorder_) recorder_->Typed(path, text);
  input->SetText(text);
  input->EndEdit();
  return "";
}

// Before the start, keys are part of the store the recording's header holds.
void GameSession::SetPrefInt(std::string_view key, std::int32_t value) {
  if (recorder_ && started_) recorder_->PrefInt(key, value);
  prefs_.SetInt(key, value);
}

void GameSession::SetPrefText(std::string_view key, std::string_view value) {
  if (recorder_ && started_) recorder_->PrefText(key, value);
  prefs_.SetString(key, value);
}

void GameSession::ClearPrefs() {
  // A clear before the start is not noted, since the recording begins with the store already
  // emptied.
  if (recorder_ && started_) recorder_->PrefsCleared();
  prefs_.DeleteAll();
}

SessionSummary GameSession::Summary() const { return SummarizeSession(*world_, prefs_); }

void GameSession::Finish() {
  // Without a start there was no Begin, and so there is no recording to end.
  if (recorder_ && started_) recorder_->End(Summary());
}

}  // namespace tarnvelt

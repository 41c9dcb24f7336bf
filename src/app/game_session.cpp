#include "app/game_session.hpp"

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "board/app_constant.hpp"
#include "scene/game_play_scene.hpp"

namespace tarnvelt {

GameSession::GameSession(engine::PreferenceStore& prefs, std::optional<std::uint64_t> seed)
    : prefs_(prefs) {
  engine::Random::SetGlobalSeed(seed);
  world_ = std::make_unique<engine::World>(backend_.MakeServices(&prefs_));
  RegisterGamePlayScene(*world_);
}

GameSession::~GameSession() = default;

void GameSession::Start() {
  if (started_) return;
  started_ = true;
  world_->LoadSceneNow(kGamePlayScene);
}

void GameSession::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Frame(engine::kTicksPerFrame60);
}

GridHolder* GameSession::Grid() const { return started_ ? GridHolder::grid : nullptr; }

engine::Vec2 GameSession::TilePosition(int slot) const {
  GridHolder* grid = Grid();
  if (!grid || slot < 0 || slot >= GridHolder::kTileCount || !grid->tiles[slot]) return {};
  return grid->tiles[slot]->Object().ScreenPosition();
}

void GameSession::Press(engine::Vec2 at) {
  pointer_ = at;
  world_->Input().Queue(engine::Pointer::EventKind::Down, at);
}

void GameSession::Move(engine::Vec2 to) {
  pointer_ = to;
  world_->Input().Queue(engine::Pointer::EventKind::Move, to);
}

void GameSession::Release() { world_->Input().Queue(engine::Pointer::EventKind::Up, pointer_); }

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
  if (!button->Click()) return "'" + name + "' takes no press while its panel is closing";
  return "";
}

}  // namespace tarnvelt

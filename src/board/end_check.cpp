// Game over: no tile has an equal neighbour in any of the eight directions.
#include "board/board_rules.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

bool GridHolder::CheckEndgame() const {
  // A board not built yet has no verdict.
  for (const Tile* tile : tiles) {
    if (!tile) return false;
  }
  const auto valueAt = [this](int slot) -> const engine::BigInteger& { return tiles[slot]->num; };
  return !rules::HasMove(valueAt, endGameCheckLine1, endGameCheckLine2);
}

engine::Routine GridHolder::CheckGameEndFun() {
  if (!CheckEndgame()) co_return;
  PlaySound("LevelFail");
  co_await engine::WaitSeconds(0.25);
  const engine::ShakeSettings shake{.seconds = 2.0, .strength = {6.0f, 3.0f, 3.0f}, .vibrato = 5, .randomness = 20.0f};
  for (Tile* tile : tiles) {
    if (tile) GetWorld().Tweens().Shake(tile->Object(), shake);
  }
  co_await engine::WaitSeconds(2.0);
  if (UiManager::uiManager) UiManager::uiManager->OnGameFailed();
}

}  // namespace tarnvelt

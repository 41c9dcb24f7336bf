// Game over: no tile has an equal neighbour in any of the eight directions.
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
  for (int i = 0; i < kColumns; ++i) {
    for (int j = 0; j < kRows; ++j) {
      for (std::size_t k = 0; k < endGameCheckLine1.size(); ++k) {
        int a = i + endGameCheckLine1[k];
        int b = j + endGameCheckLine2[k];
        if (a < 0 || a >= kColumns || b < 0 || b >= kRows) continue;
        if (tiles[a * kRows + b]->num == tiles[i * kRows + j]->num) return false;
      }
    }
  }
  return true;
}

engine::Routine GridHolder::CheckGameEndFun() {
  if (!CheckEndgame()) co_return;
  if (SoundManager::instance) SoundManager::instance->Play("LevelFail");
  co_await engine::WaitSeconds(0.25);
  const engine::ShakeSettings shake{.seconds = 2.0, .strength = {6.0f, 3.0f, 3.0f}, .vibrato = 5, .randomness = 20.0f};
  for (Tile* tile : tiles) {
    if (tile) GetWorld().Tweens().Shake(tile->Object(), shake);
  }
  co_await engine::WaitSeconds(2.0);
  if (UiManager::uiManager) UiManager::uiManager->OnGameFailed();
}

}  // namespace tarnvelt

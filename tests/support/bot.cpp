/*
 * Plays the game through the harness as a greedy bot. A move first closes open panels, then
 * searches the grid for a chain, drags it and steps frames until no tile is selected. BotGame
 * repeats such moves on one running game and restarts it when no chain is left and the caller does
 * not continue it.
 */
#include "support/bot.hpp"

#include <algorithm>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "progression/game_over_panel.hpp"
#include "screens/ui_manager.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt::test {

namespace {
// Bounds the wait in PlayMove: a selection that never clears ends it after 600 frames, and the
// move still counts as played.
constexpr int kMaxMoveFrames = 600;

// Indices run column by column. With 8 rows, 7 is column 0, row 7 and 8 is column 1, row 0, so
// they don't touch.
bool Touching(int a, int b) {
  int dc = a / GridHolder::kRows - b / GridHolder::kRows;
  int dr = a % GridHolder::kRows - b % GridHolder::kRows;
  return (a != b) && dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1;
}

// Takes the lowest matching index at each step and never backtracks, so a longer chain may exist.
void Extend(const GridHolder& grid, std::vector<int>& chain) {
  for (;;) {
    int last = chain.back();
    const engine::BigInteger& w = grid.tiles[last]->num;
    int next = -1;
    for (int candidate = 0; candidate < GridHolder::kTileCount && next < 0; ++candidate) {
      if (!Touching(last, candidate) || std::find(chain.begin(), chain.end(), candidate) != chain.end()) continue;
      const engine::BigInteger& v = grid.tiles[candidate]->num;
      // After a 4, another 4 or an 8 can follow, but not a 2.
      if (v == w || v == 2 * w) next = candidate;
    }
    if (next < 0) return;
    chain.push_back(next);
  }
}
}  // namespace

std::vector<int> FindChain(const GridHolder& grid) {
  for (int a = 0; a < GridHolder::kTileCount; ++a) {
    for (int b = 0; b < GridHolder::kTileCount; ++b) {
      if (Touching(a, b) && grid.tiles[a]->num == grid.tiles[b]->num) {
        std::vector<int> chain = {a, b};
        Extend(grid, chain);
        return chain;
      }
    }
  }
  return {};
}

namespace {
engine::Button* VisibleCloseButton(engine::GameObject& object) {
  if (!object.ActiveInHierarchy()) return nullptr;
  auto* button = object.GetComponent<engine::Button>();
  if (button && object.Name() == "CloseBtn" && button->interactable) return button;
  for (const auto& child : object.Children()) {
    if (engine::Button* found = VisibleCloseButton(*child)) return found;
  }
  return nullptr;
}
}  // namespace

void DismissPanels(GameHarness& game) {
  for (int attempt = 0; attempt < 10 && AppConstant::isUiActive; ++attempt) {
    engine::Button* close = nullptr;
    for (const auto& root : game.World().Roots()) {
      if (!close) close = VisibleCloseButton(*root);
    }
    if (!close) return;
    close->Click();
    game.StepSeconds(2.0);
  }
}

bool PlayMove(GameHarness& game) {
  DismissPanels(game);
  std::vector<int> chain = FindChain(game.Grid());
  if (chain.empty()) return false;
  game.Drag(chain);
  // The move ends when the main loop has finished it: merge, fall, settle, end check.
  for (int frame = 0; frame < kMaxMoveFrames && game.Grid().selectedTiles != 0; ++frame) game.Step();
  game.Step();
  return true;
}

BotGame::BotGame() {
  game_.SetNormalPlay();
  game_.Start();
  game_.Step(20);
  // Both clocks start here, which leaves the startup frames out of the timings.
  begin_ = std::chrono::steady_clock::now();
  firstFrame_ = game_.World().FrameCount();
}

void BotGame::Move(const std::function<bool(GameHarness&)>& continueLost) {
  // The callback is asked only when no chain was found; if it returns true, this call plays no
  // move.
  if (PlayMove(game_) || (continueLost && continueLost(game_))) return;
  UiManager::uiManager->gameOverPanel->OnGameRestartAnimationEnd();
  game_.Step(2);
}

// Counts 60 frames as a second, so 90 frames give 1.5 however fast they ran.
double BotGame::GameSeconds() { return static_cast<double>(game_.World().FrameCount() - firstFrame_) / 60.0; }

double BotGame::RealSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
}

}  // namespace tarnvelt::test

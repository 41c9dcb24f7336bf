// The board's main loop: polling, release handling, the merge with its collapse and refill,
// and the score count-up.
#include <optional>
#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/number_names.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/particle_effect.hpp"
#include "engine/text.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"
#include "feedback/haptics.hpp"
#include "feedback/sound_manager.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {
constexpr double kPollSeconds = 0.01;
constexpr double kCountUpStepSeconds = 0.001;


void ShowTileFace(Tile& tile, bool shown) {
  if (tile.image) tile.image->SetEnabled(shown);
  if (tile.text) tile.text->SetEnabled(shown);
}
}  // namespace

// Runs for the life of the board, one pass per poll. While a pointer is held, SelectionStep grows
// the chain; once it is released, the pass acts on selectedTiles: one tile is a power-up tap or a
// plain let-go, two or more are a merge, none means sleep until input. PowerUpTap and Merge are
// awaited, so no further release is handled while one of them is still animating.
engine::Routine GridHolder::CalculateMoves() {
  bool woken = false;
  for (;;) {
    // Woken by input, the poll looks at it in the same frame, as it would have polling.
    if (!woken) co_await engine::WaitSeconds(kPollSeconds);
    woken = false;
    if (click) {
      SelectionStep();
      continue;
    }
    if (tutorialPressed) {
      TutorialReleaseGate();
      continue;
    }
    // Released.
    GamePlayPanel* screen = UiManager::uiManager ? UiManager::uiManager->gamePlayPanel : nullptr;
    if (screen && screen->demoTile) screen->demoTile->Object().SetActive(false);
    if (scoreText) scoreText->Object().SetActive(true);
    AppConstant::isUserMatching = false;

    // A reference, not a copy: setting n to 0 below clears the member itself, so the next poll
    // does not handle the same release again.
    int& n = selectedTiles;
    if (n == 1 && AnyPowerUpMode()) {
      co_await engine::WaitFor(StartRoutine(PowerUpTap()));
    } else if (n == 1) {
      AppConstant::isClickAnim = false;
      Unclick(selectedTempval[0]);
      AppConstant::isClickAnim = true;
      if (InNormalPlay()) PlaySound("TileBack");
      KingValue();
      n = 0;
    } else if (n >= 2) {
      co_await engine::WaitFor(StartRoutine(Merge()));
    } else {
      n = 0;
      // Nothing held, nothing chosen: every poll finds the same until the pointer changes.
      co_await engine::WaitForInput();
      woken = true;
    }
  }
}

// Picks the burst by chain length: 2 has its own, 3 and 4 share one, and 5 or more take the
// largest.
engine::GameObject* GridHolder::MergeEffect(const Tile& tile, int chainLength) const {
  if (chainLength == 2) return tile.blockMatchParticle2;
  return chainLength <= 4 ? tile.blockMatchParticle4 : tile.blockMatchParticle8;
}

// Needs at least two chosen tiles. It animates the chain shut, sums it, collapses the board around
// the last tile and then writes the result there. Everything read from the chain comes before
// CollapseAndRefill, which clears the marks and reorders tiles.
engine::Routine GridHolder::Merge() {
  const int n = selectedTiles;
  const bool normalPlay = InNormalPlay();
  const int shape = DetectLine();
  Tile& first = *tiles[selectedTempval[0]];
  const int lastSlot = selectedTempval[static_cast<std::size_t>(n - 1)];

  // The chain closes up into its last tile, one link per step, each step shorter.
  for (int g = 1; g < n; ++g) {
    if (auto segment = tilesLines[static_cast<std::size_t>(g)].lock()) GetWorld().Destroy(*segment);
    PlaySound("Swipe");
    for (int k = 0; k < g; ++k) {
      Tile& tile = *tiles[selectedTempval[static_cast<std::size_t>(k)]];
      GetWorld().Tweens().Scale(tile.Object(), {1.0f, 1.0f, 1.0f}, tileMatcTime, engine::Ease::InOutBounce);
      ShowTileFace(tile, false);
      if (!normalPlay) continue;
      if (n > 2) {
        // A straight chain (shape 1 or 2) shows one trail, that of its first tile; any other shape
        // lights a trail on each tile passed.
        engine::GameObject* trail = shape == 1   ? first.verticleTrailParticle
                                    : shape == 2 ? first.horizontalTrailParticle
                                                 : tile.verticleTrailParticle;
        SwitchEffect(trail, true);
      }
      SwitchEffect(MergeEffect(tile, n), true);
      SwitchEffect(tile.selectedBlockParticle, false);
    }
    co_await engine::WaitSeconds(tileMatcTime);
    // Starting from 0.1, the steps last about 0.1, 0.07, 0.04 and 0.01 seconds. The test stops the
    // shrinking there, so the time never reaches zero or below.
    if (tileMatcTime > 0.02f) tileMatcTime -= 0.03f;
  }

  PlayGatedHaptic(GetWorld(), engine::HapticKind::SoftImpact);
  // The shortened time is a member, so it is restored here for the next merge.
  tileMatcTime = 0.1f;
  engine::BigInteger sum = SelectedSum(n);
  Tile& last = *tiles[lastSlot];
  if (normalPlay) {
    if (n > 2) {
      SwitchEffect(last.lastBlockParticle, true);
      if (shape == 0) SwitchEffect(last.verticleTrailParticle, true);
    }
    SwitchEffect(MergeEffect(last, n), true);
  }
  // Not awaited: the score counts up while the board collapses.
  StartRoutine(Scoring(sum));
  engine::BigInteger result = rules::MergeResult(sum);
  tempX = engine::ToDecimal(result);
  // CollapseAndRefill removes every tile still marked, so the last one must be unmarked first to
  // survive as the result.
  Unclick(lastSlot);
  doubleTileIndex = lastSlot;

  int resultSlot = CollapseAndRefill(lastSlot);
  if (!normalPlay) {
    // Done after the refill, whose draws and tile writes use the same register and would overwrite
    // the result's exponent.
    CalculateExponent(tempX);
    Invoke("SetTilesColors", 0.1);
  }
  // The register holds the result's exponent when this writes, one frame from now.
  tiles[resultSlot]->ChangeNum(result);

  if (normalPlay) {
    for (int s = 0; s < kTileCount; ++s) MoveDown(s, destTile[s]);
    // Chains of four or more earn a praise image. The empty check keeps the random index off an
    // empty list.
    if (n > 3 && appriciationImg && !appriciation.empty()) {
      appriciationImg->sprite = appriciation[static_cast<std::size_t>(
          appriciationWords.Range(0, static_cast<int>(appriciation.size())))];
      appriciationImg->Object().SetActive(true);
    }
    if (n >= 3) PlaySound(std::to_string(matchTileSoundsRandom.Range(1, 15)));
    CheckHighestAndLowestTileNumber();
    isCheckValue = true;
    Invoke("SaveData", 0.5);

    co_await engine::WaitSeconds(0.1);
    SetTilesColors();
    for (Tile* tile : tiles) {
      tile->Object().scale = {1.0f, 1.0f, 1.0f};
      ShowTileFace(*tile, true);
    }
    AppConstant::isClickAnim = false;

    co_await engine::WaitSeconds(0.5);
    StartRoutine(CheckGameEndFun());
  }
  FinishMove();
}

// The tiles go where the collapse sends them; the removed ones come back above the board with
// new values, drawn column by column from the bottom.
int GridHolder::CollapseAndRefill(int lastSlot, bool tutorialHammerStep) {
  // The marks are recorded before Unclick clears them, since the collapse is computed from this
  // record.
  std::array<bool, kTileCount> removed{};
  for (int s = 0; s < kTileCount; ++s) {
    removed[s] = tiles[s]->GetClicked();
    if (removed[s]) Unclick(s);
  }
  const rules::Collapse collapse = rules::CollapseChain(removed, lastSlot);
  // Tiles are moved by reading from a copy; writing in place could overwrite a tile that a later
  // slot still needs as its source.
  const std::array<Tile*, kTileCount> before = tiles;
  for (int s = 0; s < kTileCount; ++s) {
    tiles[s] = before[collapse.source[s]];
    destTile[s] = collapse.fall[s];
  }
  // Read once, at the first refill: nothing the draws do in between writes the range.
  std::optional<SpawnRange> range;
  for (int t = 0; t < kTileCount; ++t) {
    if (!collapse.refilled[t]) continue;
    if (!range) range = SpawnRangeForDraw();
    // The draw and the write stay paired for each slot, because the exponent passes between them
    // through the shared register.
    DrawTileExponent(*range);
    SetNum(t, "");
    SetPosition(t, rules::ColumnOf(t), tutorialHammerStep ? t % kRows - 1 : collapse.startRow[t]);
  }
  // A negative result slot means the collapse names none, so the caller gets back the slot it
  // passed in, which is -1 for a hammer hit.
  return collapse.resultSlot < 0 ? lastSlot : collapse.resultSlot;
}

// Clearing selectedTiles is what lets CalculateMoves go idle; left at 2 or more, the next poll
// would start another merge.
void GridHolder::FinishMove() {
  lineCheck.clear();
  if (UiManager::uiManager) UiManager::uiManager->CheckAdifShown();
  AppConstant::isUserMatching = false;
  selectedTiles = 0;
}

// Takes the sum by value, since the count-up can outlast the caller's locals. A small sum counts
// by ones: 7 on top of 100 shows 101 to 107. A larger one takes ten equal steps.
engine::Routine GridHolder::Scoring(engine::BigInteger sum) {
  const engine::BigInteger old = totalSumCount;
  auto show = [this](const engine::BigInteger& value) {
    if (scoreText) scoreText->SetText(ScoreShortFormOf(value));
  };
  if (sum < 10) {
    for (engine::BigInteger value = old + 1; value <= old + sum; ++value) {
      show(value);
      co_await engine::WaitSeconds(kCountUpStepSeconds);
    }
  } else {
    // Whole-number division drops the remainder: a sum of 57 gives steps of 5 and ends 7 short.
    // The last show below replaces that with the loaded total.
    const engine::BigInteger step = sum / 10;
    engine::BigInteger value = old;
    for (int i = 0; i < 10; ++i) {
      value += step;
      show(value);
      co_await engine::WaitSeconds(kCountUpStepSeconds);
    }
  }
  currMoveCount = sum;
  SaveTotalScore();
  LoadScore();
  show(totalSumCount);
}

// Merge stores the slot in doubleTileIndex before the collapse, so this acts on whichever tile
// occupies that slot when it is called.
void GridHolder::PlayParticle() {
  Tile& tile = *tiles[doubleTileIndex];
  SwitchEffect(tile.blockMatchParticle2, true);
  if (auto* effect = tile.blockMatchParticle2 ? tile.blockMatchParticle2->GetComponent<engine::ParticleEffect>() : nullptr) {
    if (tile.image) effect->startColor = tile.image->color;
  }
  engine::Log::Info("color = " + std::to_string(doubleTileIndex));
}

}  // namespace tarnvelt

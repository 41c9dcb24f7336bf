/*
 * Sets a tile's value from an exponent, keeps its label in step and moves it on the board. The
 * exponent usually comes from the board's shared register, checkerPowVal, which must be filled
 * before a tile is written. ChangeNum puts the write off by one frame, and SetNum then stores the
 * power of two, refreshes the label and normally clears the register.
 */
#include "board/tile.hpp"

#include <algorithm>
#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/text.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

void Tile::SetNum(std::string_view /*t*/, std::int32_t i) {
  // The register holds no exponent (a value that was not a tile): a tile is never made 0.
  if (i < 0) {
    engine::Log::Warning("A tile write without an exponent (" + std::to_string(i) + ") is ignored");
    return;
  }
  // The cap keeps a tile at 2^1023 at most: an exponent of 1500 gives the same value as 1023.
  num = PowerOfTwo(std::min(i, kLargestTileExponent));
  GridHolder* board = GridHolder::grid;
  if (board) ++board->tileWrites;
  // The tile's own label when it knows it (the first text below it), without a search.
  if (auto* label = text ? text : Object().GetComponentInChildren<engine::Text>(); label && board) {
    label->SetText(board->ConvertLargeNumber(num));
  }
  // After this reset, another write from the register without a new exponent would make the tile
  // 2^0, which is 1.
  if (!AppConstant::isBlockValPanelActive && board) board->checkerPowVal = 0;
}

void Tile::ChangeNum(const engine::BigInteger& /*newNum*/) { StartRoutine(ChangeNumAfterAFrame()); }

// The register is read after the wait, not when ChangeNum is called, so the exponent it holds one
// frame later is the one used.
engine::Routine Tile::ChangeNumAfterAFrame() {
  co_await engine::WaitFrame();
  if (GridHolder::grid) SetNum("", GridHolder::grid->checkerPowVal);
}

void Tile::SetPosition(int i, int j) { Object().position = GridHolder::CellPosition(i, j); }

void Tile::MovePosition(engine::Vec3 x, double time) {
  GetWorld().Tweens().Move(Object(), x, time, engine::Ease::InSine);
}

void Tile::EndAnimator() {
  if (animator) animator->SetEnabled(false);
}

bool Tile::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"EndAnimator", &Tile::EndAnimator}});
}

void Tile::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(image);
  map.RemapInPlace(text);
  map.RemapInPlace(animator);
  map.RemapInPlace(kingSPrite);
  map.RemapInPlace(swapSelectedSPrite);
  for (engine::GameObject** effect : EffectSlots()) map.RemapInPlace(*effect);
}

// Returns addresses of the fields so that RemapReferences can overwrite them. An effect field left
// out of this list would be skipped by the remap.
std::array<engine::GameObject**, 11> Tile::EffectSlots() {
  return {&kingTileParticle, &removeParticle, &removeLineParticle, &blockMatchParticle2,
          &blockMatchParticle4, &blockMatchParticle8, &horizontalTrailParticle,
          &verticleTrailParticle, &selectedBlockParticle, &hamerHitParticle, &lastBlockParticle};
}

}  // namespace tarnvelt

/*
 * Keeps a mark image in step with its tile's number, redrawing only when the number differs from
 * the last one shown.
 */
#include "feedback/tile_cue.hpp"

#include <optional>

#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"

namespace tarnvelt {

const char* TileCue::SpriteFor(long exponent) {
  static const char* const kSprites[kKinds] = {"cue-1", "cue-2", "cue-3", "cue-4"};
  // The second modulo keeps the index in 0 to 3 for exponents below 1 too: 5 gives 0, "cue-1",
  // while 0 gives -1, then 3, "cue-4".
  const long kind = ((exponent - 1) % kKinds + kKinds) % kKinds;
  return kSprites[kind];
}

void TileCue::Update() {
  if (!tile || !cue || tile->num == shown_) return;
  shown_ = tile->num;
  const std::optional<long> exponent = engine::PowerOfTwoExponent(shown_);
  cue->SetEnabled(exponent.has_value() && *exponent >= 1);
  if (cue->Enabled()) cue->sprite = SpriteFor(*exponent);
}

bool TileCue::UpdateHasWork() const { return tile && cue && tile->num != shown_; }

void TileCue::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(tile);
  map.RemapInPlace(cue);
}

}  // namespace tarnvelt

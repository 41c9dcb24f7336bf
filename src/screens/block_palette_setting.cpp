#include "screens/block_palette_setting.hpp"

#include <optional>

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/image.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

void BlockPaletteSetting::Start() { Apply(); }

bool BlockPaletteSetting::IsColorBlind() const { return GetWorld().Prefs().GetInt(colorBlindPaletteKey) == 1; }

void BlockPaletteSetting::ColorBlindBtn() {
  GetWorld().Prefs().SetInt(colorBlindPaletteKey, IsColorBlind() ? 0 : 1);
  Apply();
}

// Every tile, not only those of the board's colouring window: a tile outside it would
// otherwise keep a face from the other palette.
void BlockPaletteSetting::Apply() {
  if (!grid) return;
  grid->blockColors = IsColorBlind() && colorBlindColors ? std::span(colorBlindColors()) : standardColors;
  for (Tile* tile : grid->tiles) {
    if (!tile || !tile->image) continue;
    const std::optional<long> exponent = engine::PowerOfTwoExponent(tile->num);
    if (exponent && *exponent < static_cast<long>(grid->blockColors.size())) {
      tile->image->color = grid->blockColors[static_cast<std::size_t>(*exponent)];
    }
  }
}

bool BlockPaletteSetting::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"ColorBlindBtn", &BlockPaletteSetting::ColorBlindBtn}});
}

}  // namespace tarnvelt

#pragma once

#include <vector>

#include "engine/math.hpp"

namespace tarnvelt {

// Entries 0 to 1023: every exponent a tile value can travel through the board with.
inline constexpr int kBlockColorCount = 1024;

// Entry i colours a tile of value 2^i. Each entry stands apart from its neighbours and carries
// a readable label colour (LabelColorOn) at a contrast of at least 4.5:1.
const std::vector<engine::Color>& BlockColors();
// The same for players with a colour-vision deficiency: neighbouring values stay apart under
// red-, green- and blue-blindness alike.
const std::vector<engine::Color>& ColorBlindBlockColors();

}  // namespace tarnvelt

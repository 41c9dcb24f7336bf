#pragma once

#include <vector>

#include "engine/math.hpp"

namespace tarnvelt {

// Entry i colours a tile of value 2^i.
const std::vector<engine::Color>& BlockColors();

}  // namespace tarnvelt

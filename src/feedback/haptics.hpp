#pragma once

#include "engine/services.hpp"

namespace engine {
class World;
}

namespace tarnvelt {

// A haptic the player's vibration setting allows: only while "isVibrationEnded" is exactly 1,
// read afresh on every request.
void PlayGatedHaptic(engine::World& world, engine::HapticKind kind);

}  // namespace tarnvelt

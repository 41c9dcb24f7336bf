#pragma once

namespace engine {
class World;
}

namespace tarnvelt {

inline constexpr const char* kGamePlayScene = "GamePlay";

// Registers the builder of the scene "GamePlay" with the world.
void RegisterGamePlayScene(engine::World& world);

}  // namespace tarnvelt

#pragma once

namespace engine {
class World;
}

namespace tarnvelt {

// Registers the builder of the scene "GamePlay" (kGamePlayScene) with the world.
void RegisterGamePlayScene(engine::World& world);

}  // namespace tarnvelt

#pragma once

namespace ads {
class AdSdk;
}
namespace analytics {
class AnalyticsClient;
}
namespace engine {
class World;
}

namespace tarnvelt {

// Outside services the scene's controllers talk to; each may be absent (no ads, no
// analytics). They outlive the world.
struct GameServices {
  ads::AdSdk* ads = nullptr;
  analytics::AnalyticsClient* analytics = nullptr;
  // Past the menu into the game at start (measurements of the game screen).
  bool startInPlay = false;
};

// Registers the builder of the scene "GamePlay" (kGamePlayScene) with the world.
void RegisterGamePlayScene(engine::World& world, GameServices services = {});

}  // namespace tarnvelt

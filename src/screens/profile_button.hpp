#pragma once

#include "engine/component.hpp"
#include "engine/game_object.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

// One row of the player profile: a coloured icon, a unit suffix and how many tiles of that
// unit the player has made.
class ProfileButton : public engine::Behaviour<ProfileButton> {
 public:
  engine::Image* icon = nullptr;
  engine::Text* counterText = nullptr;
  engine::Text* unitValue = nullptr;

  ProfileButton() : Behaviour(false) {}
  void RemapReferences(const engine::CloneMap& map) override {
    map.RemapInPlace(icon);
    map.RemapInPlace(counterText);
    map.RemapInPlace(unitValue);
  }
};

}  // namespace tarnvelt

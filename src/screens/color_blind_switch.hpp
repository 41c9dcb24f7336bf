#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace engine {
class GameObject;
}

namespace tarnvelt {

class BlockPaletteSetting;

// The colour-blind switch on the pause and settings panels, in the style of their sound
// switches: one of two icons shows the stored choice, refreshed whenever the panel opens; its
// button flips the choice.
class ColorBlindSwitch : public engine::Behaviour<ColorBlindSwitch> {
 public:
  engine::GameObject* colorBlindOn = nullptr;
  engine::GameObject* colorBlindOf = nullptr;
  BlockPaletteSetting* setting = nullptr;

  ColorBlindSwitch() : Behaviour(false) {}
  void OnEnable() override;
  void ColorBlindBtn();
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowChoice();
};

}  // namespace tarnvelt

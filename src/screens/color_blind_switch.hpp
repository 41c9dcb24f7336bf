#pragma once

#include <string_view>

#include "screens/icon_switch.hpp"

namespace tarnvelt {

class BlockPaletteSetting;

// The colour-blind switch on the pause and settings panels; its button flips the stored
// palette choice.
class ColorBlindSwitch : public engine::Behaviour<ColorBlindSwitch, IconSwitch> {
 public:
  BlockPaletteSetting* setting = nullptr;

  void ColorBlindBtn() { Press(); }
  bool CallOperation(std::string_view name) override;

 protected:
  bool IsOn() const override;
  void Flip() override;
};

}  // namespace tarnvelt

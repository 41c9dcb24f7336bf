/*
 * Passes a press on to the palette setting, which stores and applies it; without a setting the
 * switch reads as off.
 */
#include "screens/color_blind_switch.hpp"

#include "screens/block_palette_setting.hpp"

namespace tarnvelt {

bool ColorBlindSwitch::IsOn() const { return setting && setting->IsColorBlind(); }

void ColorBlindSwitch::Flip() {
  if (setting) setting->ColorBlindBtn();
}

bool ColorBlindSwitch::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"ColorBlindBtn", &ColorBlindSwitch::ColorBlindBtn}});
}

}  // namespace tarnvelt

#include "screens/color_blind_switch.hpp"

#include "engine/game_object.hpp"
#include "screens/block_palette_setting.hpp"

namespace tarnvelt {

void ColorBlindSwitch::OnEnable() { ShowChoice(); }

void ColorBlindSwitch::ColorBlindBtn() {
  if (!setting) return;
  setting->ColorBlindBtn();
  ShowChoice();
}

void ColorBlindSwitch::ShowChoice() {
  const bool on = setting && setting->IsColorBlind();
  if (colorBlindOn) colorBlindOn->SetActive(on);
  if (colorBlindOf) colorBlindOf->SetActive(!on);
}

bool ColorBlindSwitch::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"ColorBlindBtn", &ColorBlindSwitch::ColorBlindBtn}});
}

void ColorBlindSwitch::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(colorBlindOn);
  map.RemapInPlace(colorBlindOf);
}

}  // namespace tarnvelt

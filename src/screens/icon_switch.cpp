/*
 * A press flips the choice and then reads it back, so the icons follow the stored value, not the
 * press.
 */
#include "screens/icon_switch.hpp"

#include "engine/game_object.hpp"

namespace tarnvelt {

void IconSwitch::Press() {
  Flip();
  ShowChoice();
}

void IconSwitch::ShowChoice() {
  const bool on = IsOn();
  if (iconOn) iconOn->SetActive(on);
  if (iconOff) iconOff->SetActive(!on);
}

void IconSwitch::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(iconOn);
  map.RemapInPlace(iconOff);
}

}  // namespace tarnvelt

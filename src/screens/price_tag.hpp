#pragma once

#include <string>

#include "engine/component.hpp"

namespace engine {
class Text;
}

namespace tarnvelt {

// Shows a stored price ("SmashValue", "SwipeValue") on the button that spends it, always as
// it stands: prices rise during a removal, long before any button is pressed.
class PriceTag : public engine::Behaviour<PriceTag> {
 public:
  engine::Text* text = nullptr;
  std::string key;

  void Update() override;
  // Only while the price shown is not the stored one.
  bool UpdateHasWork() const override;
};

}  // namespace tarnvelt

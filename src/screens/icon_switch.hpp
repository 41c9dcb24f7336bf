#pragma once

#include "engine/component.hpp"

namespace engine {
class GameObject;
}

namespace tarnvelt {

// A switch in the style of the panels' sound switches: one of two icons shows a choice kept
// elsewhere (a stored setting, the analytics client), asked again whenever the panel opens and
// after each press. A class says where its choice lives; its button's operation calls Press.
class IconSwitch : public engine::Component {
 public:
  engine::GameObject* iconOn = nullptr;
  engine::GameObject* iconOff = nullptr;

  IconSwitch() : Component(false) {}
  void OnEnable() override { ShowChoice(); }
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  virtual bool IsOn() const = 0;
  virtual void Flip() = 0;
  void Press();

 private:
  void ShowChoice();
};

}  // namespace tarnvelt

#pragma once

#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace engine {

class Animator;

// The convention every modal panel follows. Showing the panel sets the lock flag the game
// names (the board stops taking input) and fires the entry trigger; the entry clip's end
// event fires the idle trigger; a close fires the exit trigger and runs the close-end
// operation by name after a fixed delay, while the panel stays up; hiding clears the lock.
class PanelBase : public Component {
 public:
  static constexpr double kCloseDelay = 0.75;

  // Scene-supplied.
  Animator* animator = nullptr;
  bool* lockFlag = nullptr;
  bool locksOnShow = true;
  bool unlocksOnHide = true;
  std::string entryTrigger = "Panel";
  std::string idleTrigger = "Blinking";
  std::string exitTrigger = "Back";

  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

  void Show();
  void Hide();
  // Fires the exit trigger and calls `closeEndOperation` `seconds` later. A close already
  // under way is not started again.
  void CloseWith(std::string_view closeEndOperation, double seconds = kCloseDelay);
  // A close is under way: the panel's buttons take no presses until it is shown again.
  bool Closing() const { return closing_; }
  void FireTrigger(std::string_view trigger);
  // The entry clip's end event.
  void FireIdle() { FireTrigger(idleTrigger); }

 protected:
  PanelBase() : Component(false) {}
  PanelBase(const PanelBase&) = default;
  // Extra reactions of a panel, after the convention's own.
  virtual void OnShown() {}
  virtual void OnHidden() {}

 private:
  bool closing_ = false;
};

template <class Derived>
using Panel = Behaviour<Derived, PanelBase>;

}  // namespace engine

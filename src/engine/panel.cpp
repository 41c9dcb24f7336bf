/*
 * Ties a panel's lock flag, triggers and delayed close to its object's visibility: Show and Hide
 * only switch the active flag, and the enable and disable callbacks do the rest.
 */
#include "engine/panel.hpp"

#include "engine/animator.hpp"
#include "engine/game_object.hpp"

namespace engine {

void PanelBase::OnEnable() {
  closing_ = false;
  if (lockFlag && locksOnShow) *lockFlag = true;
  FireTrigger(entryTrigger);
  OnShown();
}

void PanelBase::OnDisable() {
  closing_ = false;
  if (lockFlag && unlocksOnHide) *lockFlag = false;
  OnHidden();
}

// Points a cloned panel at the cloned animator; one outside the cloned hierarchy stays shared.
void PanelBase::RemapReferences(const CloneMap& map) { map.RemapInPlace(animator); }

void PanelBase::Show() { Object().SetActive(true); }

void PanelBase::Hide() { Object().SetActive(false); }

void PanelBase::CloseWith(std::string_view closeEndOperation, double seconds) {
  if (closing_) return;
  closing_ = true;
  FireTrigger(exitTrigger);
  Invoke(closeEndOperation, seconds);
}

void PanelBase::FireTrigger(std::string_view trigger) {
  if (animator && !trigger.empty()) animator->SetTrigger(trigger);
}

}  // namespace engine

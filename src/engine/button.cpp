#include "engine/button.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/panel.hpp"

namespace engine {

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // A second press on a leaving panel would act twice (two offers, two payments).
  for (const GameObject* object = &Object(); object; object = object->Parent()) {
    if (const auto* panel = object->GetComponent<PanelBase>(); panel && panel->Closing()) return false;
  }
  if (target && !operation.empty() && !target->CallOperation(operation)) {
    Log::Warning("Button " + Object().Path() + ": target does not know " + operation);
  }
  // A listener may add or remove listeners, or destroy this button's object.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) listener();
  return true;
}

void Button::RemapReferences(const CloneMap& map) { map.RemapInPlace(target); }

}  // namespace engine

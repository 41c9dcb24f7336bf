/*
 * Starts the fade-in whenever the cover is enabled, answers the clip's CoverEnd by starting the
 * fade-out, and deactivates the object on OutEnd.
 */
#include "tutorial/fade_cover.hpp"

#include "engine/animator.hpp"
#include "engine/game_object.hpp"

namespace tarnvelt {

void FadeCover::OnEnable() {
  if (animator) animator->SetTrigger("In");
}

bool FadeCover::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"CoverEnd", &FadeCover::CoverEnd}, {"OutEnd", &FadeCover::OutEnd}});
}

void FadeCover::CoverEnd() {
  if (animator) animator->SetTrigger("Out");
}

void FadeCover::OutEnd() { Object().SetActive(false); }

}  // namespace tarnvelt

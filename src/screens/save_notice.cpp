/*
 * Leaves the notice up for kShownSeconds at the first Start that finds a store unable to save, and
 * otherwise switches its object off at once.
 */
#include "screens/save_notice.hpp"

#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

void SaveNotice::Start() {
  if (GetWorld().Prefs().SavesProgress() || said_) {
    HideNotice();
    return;
  }
  said_ = true;
  Invoke("HideNotice", kShownSeconds);
}

bool SaveNotice::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"HideNotice", &SaveNotice::HideNotice}});
}

void SaveNotice::HideNotice() { Object().SetActive(false); }

}  // namespace tarnvelt

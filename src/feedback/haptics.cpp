/*
 * Puts a stored preference in front of the haptics device, so a refused request never reaches it.
 */
#include "feedback/haptics.hpp"

#include "board/app_constant.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

void PlayGatedHaptic(engine::World& world, engine::HapticKind kind) {
  if (world.Prefs().GetInt(AppConstant::isVibrationEnable) == 1) world.Haptics().Play(kind);
}

}  // namespace tarnvelt

/*
 * Lists the run-time flags by name in one table, which serves both the reset and callers that look
 * flags up. The table is per thread because it holds addresses of per-thread flags.
 */
#include "board/app_constant.hpp"

namespace tarnvelt {

namespace {
// The flags of the calling thread.
thread_local const AppConstant::Flag kFlags[] = {
    {"isUiActive", &AppConstant::isUiActive},
    {"isGameplaySettingPress", &AppConstant::isGameplaySettingPress},
    {"isBlockValPanelActive", &AppConstant::isBlockValPanelActive},
    {"isAdRemoveBlockPanel", &AppConstant::isAdRemoveBlockPanel},
    {"isNewBlockPanelActive", &AppConstant::isNewBlockPanelActive},
    {"isNewBlockAddedActive", &AppConstant::isNewBlockAddedActive},
    {"isRemoveBlockActive", &AppConstant::isRemoveBlockActive},
    {"isClickAnim", &AppConstant::isClickAnim},
    {"isMusicEnabled", &AppConstant::isMusicEnabled},
    {"isGameplayInterAdShowing", &AppConstant::isGameplayInterAdShowing},
    {"isAdInGameplay", &AppConstant::isAdInGameplay},
    {"isStartBtnAdShowing", &AppConstant::isStartBtnAdShowing},
    {"isWatchAdUsingPowerUp", &AppConstant::isWatchAdUsingPowerUp},
    {"isRemovingTileFromHigestBlock", &AppConstant::isRemovingTileFromHigestBlock},
    {"isUserMatching", &AppConstant::isUserMatching},
};
}  // namespace

// Only flags in the table are cleared, so a new flag needs an entry there. Music starts on, so it
// is set after the loop.
void AppConstant::ResetRunTimeFlags() {
  for (const Flag& flag : kFlags) *flag.value = false;
  isMusicEnabled = true;
}

// The span points at the calling thread's flags and must not outlive that thread.
std::span<const AppConstant::Flag> AppConstant::Flags() { return kFlags; }

}  // namespace tarnvelt

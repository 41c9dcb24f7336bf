#pragma once

#include "board/app_constant.hpp"
#include "engine/panel.hpp"

namespace tarnvelt {

// The daily bonus window: opened and closed by the main menu's toggle; it locks the board
// while it is up.
class DailyBonusPanel : public engine::Panel<DailyBonusPanel> {
 public:
  DailyBonusPanel() { lockFlag = &AppConstant::isUiActive; }
};

}  // namespace tarnvelt

/*
 * Connects the double-it offer to the shared panel base and lets its buttons and animation steps
 * be called by name; the doubling itself runs as a routine on the grid.
 */
#include "progression/double_block_panel.hpp"

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/game_object.hpp"

namespace tarnvelt {

DoubleBlockPanel::DoubleBlockPanel() {
  entryTrigger = "DoubleIt";
  lockFlag = &AppConstant::isUiActive;
}

bool DoubleBlockPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"GemClaimBtn", &DoubleBlockPanel::GemClaimBtn},
                            {"CloseBtn", &DoubleBlockPanel::CloseBtn},
                            {"ArrowsAnimation", &DoubleBlockPanel::ArrowsAnimation},
                            {"BlinkingAnimation", &DoubleBlockPanel::BlinkingAnimation},
                            {"WatcAdAnimation", &DoubleBlockPanel::WatcAdAnimation}});
}


void DoubleBlockPanel::GemClaimBtn() {
  GridHolder* grid = GridHolder::grid;
  // The grid owns the routine, which hides this panel itself after the 0.25 second wait, so
  // nothing is closed here.
  if (grid) grid->StartRoutine(grid->DoubleNumValue(grid->doubleTileIndex, 0.25));
}

void DoubleBlockPanel::BlinkingAnimation() {
  if (particle) particle->SetActive(true);
  FireTrigger("Blinking");
}

}  // namespace tarnvelt

/*
 * Turns each close of the removal panel into the signal that the grid's waiting routine needs to
 * go on. The grid's panelCount tells which page is up.
 */
#include "progression/remove_tile_panel.hpp"

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/game_object.hpp"

namespace tarnvelt {

RemoveTilePanel::RemoveTilePanel() {
  entryTrigger = "Show";
  lockFlag = &AppConstant::isUiActive;
}

bool RemoveTilePanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"CloseBtn", &RemoveTilePanel::CloseBtn},
                            {"HideItems", &RemoveTilePanel::HideItems},
                            {"ShowItems", &RemoveTilePanel::ShowItems},
                            {"PanelBackAnimation", &RemoveTilePanel::PanelBackAnimation},
                            {"TempDel", &RemoveTilePanel::TempDel}});
}


void RemoveTilePanel::OnShown() {
  if (star) star->SetActive(true);
}

void RemoveTilePanel::CloseBtn() {
  GridHolder* grid = GridHolder::grid;
  // Without a grid the stage is 0 and no flag is raised; stage 3 therefore implies a grid, which
  // makes the access below valid.
  int stage = grid ? grid->panelCount : 0;
  if (stage == 1) AppConstant::isNewBlockPanelActive = true;
  if (stage == 2) AppConstant::isNewBlockAddedActive = true;
  if (stage == 3) {
    AppConstant::isRemoveBlockActive = true;
    Invoke("PanelBackAnimation", kBackDelay);
    // A second press during the exit then finds stage 0 and starts nothing twice.
    grid->panelCount = 0;
  }
  HideItems();
}

void RemoveTilePanel::PanelBackAnimation() {
  FireTrigger("Back");
  // Hiding comes 0.5 + 0.85 = 1.35 seconds after the last close.
  Invoke("TempDel", kHideDelay);
}

}  // namespace tarnvelt

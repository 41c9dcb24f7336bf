/*
 * Closes the new-highest-block panel and shows its particle effect. The grid fills in the texts
 * and colours; this code takes over at the close, where it may ask the UI manager for an ad.
 */
#include "progression/highest_block_panel.hpp"

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/game_object.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

HighestBlockPanel::HighestBlockPanel() { lockFlag = &AppConstant::isUiActive; }

bool HighestBlockPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"CloseBtn", &HighestBlockPanel::CloseBtn},
                            {"OnCloseEndAnimation", &HighestBlockPanel::OnCloseEndAnimation},
                            {"OnEndPanelAnimation", &HighestBlockPanel::OnEndPanelAnimation},
                            {"Start2xBar", &HighestBlockPanel::Start2xBar}});
}


// By now the crown update has run, so the highest value includes the new block.
void HighestBlockPanel::OnCloseEndAnimation() {
  Hide();
  // Block values are powers of two, so 4096 is the first to pass this test and 2048 closes without
  // an ad.
  if (GridHolder::grid && GridHolder::grid->highestValue > 4000 && UiManager::uiManager) {
    UiManager::uiManager->ShowInterAdOnHighestBlock();
  }
}

void HighestBlockPanel::Start2xBar() {
  if (particle) particle->SetActive(true);
}

}  // namespace tarnvelt

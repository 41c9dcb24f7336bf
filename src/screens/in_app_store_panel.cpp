/*
 * Shares the board's UI lock flag and closes through the main menu's InAppStoreBtn, the toggle the
 * play screen's store button also calls, rather than hiding itself.
 */
#include "screens/in_app_store_panel.hpp"

#include "board/app_constant.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

InAppStorePanel::InAppStorePanel() { lockFlag = &AppConstant::isUiActive; }

bool InAppStorePanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"CloseShopBtn", &InAppStorePanel::CloseShopBtn}});
}

void InAppStorePanel::CloseShopBtn() {
  if (UiManager::uiManager && UiManager::uiManager->mainmenuPanel) UiManager::uiManager->mainmenuPanel->InAppStoreBtn();
}

}  // namespace tarnvelt

/*
 * Sends the player to the store page from a prompt tied to isUiActive; RateUsBtn leaves the prompt
 * open, while NoThanksBtn hides it.
 */
#include "screens/rate_us_panel.hpp"

#include "board/app_constant.hpp"
#include "engine/services.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

RateUsPanel::RateUsPanel() { lockFlag = &AppConstant::isUiActive; }

bool RateUsPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"RateUsBtn", &RateUsPanel::RateUsBtn}, {"NoThanksBtn", &RateUsPanel::NoThanksBtn}});
}

void RateUsPanel::RateUsBtn() {
  // The identifier is appended unchanged, so storePageUrl must end exactly where it begins.
  GetWorld().GetPlatform().OpenAddress(storePageUrl + GetWorld().GetPlatform().PackageIdentifier());
}

}  // namespace tarnvelt

#include "screens/loading_sprite_panel.hpp"

#include <algorithm>

#include "board/app_constant.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

// It locks the board while it covers it and leaves the lock to the screen it hands over to.
LoadingSpritePanel::LoadingSpritePanel() {
  lockFlag = &AppConstant::isUiActive;
  unlocksOnHide = false;
  entryTrigger.clear();
}

void LoadingSpritePanel::Start() { StartRoutine(FillImage()); }

engine::Routine LoadingSpritePanel::FillImage() {
  isFilling = true;
  const double start = GetWorld().Time();
  const double end = start + static_cast<double>(fillDuration);
  while (GetWorld().Time() < end) {
    if (fillImage) {
      fillImage->fillAmount = std::clamp(static_cast<float>((GetWorld().Time() - start) / fillDuration), 0.0f, 1.0f);
    }
    co_await engine::WaitFrame();
  }
  if (fillImage) fillImage->fillAmount = 1.0f;
  if (nextActionObject) {
    nextActionObject->SetActive(true);
    Hide();
  }
  isFilling = false;
}

}  // namespace tarnvelt

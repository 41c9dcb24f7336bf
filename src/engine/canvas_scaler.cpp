/*
 * Derives the canvas scale from the screen size and hands it to the world, remembering the size
 * used so that Update recomputes only after a change.
 */
#include "engine/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/world.hpp"

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
    return 1.0f;
  }
  const double m = std::clamp(static_cast<double>(match), 0.0, 1.0);
  const double logWidth = std::log(static_cast<double>(screen.x) / reference.x);
  const double logHeight = std::log(static_cast<double>(screen.y) / reference.y);
  // Interpolating logarithms multiplies ratios: half the reference width at full height with match
  // 0.5 gives about 0.71, not 0.75.
  return static_cast<float>(std::exp(logWidth + (logHeight - logWidth) * m));
}

void CanvasScaler::Refresh() {
  appliedFor_ = GetWorld().ScreenSize();
  GetWorld().SetCanvasScale(ScaleFor(appliedFor_, referenceResolution, matchWidthOrHeight));
}

void CanvasScaler::Update() {
  if (GetWorld().ScreenSize() != appliedFor_) Refresh();
}

}  // namespace engine

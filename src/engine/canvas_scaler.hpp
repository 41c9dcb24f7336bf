#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// Sets the world's canvas scale (layout units to logical pixels) from the screen size and a
// reference resolution, blending between fitting the width (0) and the height (1)
// geometrically, so halving the width and doubling the height at 0.5 keeps the scale.
class CanvasScaler : public Behaviour<CanvasScaler> {
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;

  // The scale for a screen of that size; 1 for a degenerate size or reference.
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);

  // Applies the scale for the current screen now; the backend may call it on a resize.
  void Refresh();

  void OnEnable() override { Refresh(); }
  // Cheap: only a changed screen size recomputes.
  void Update() override;
  bool UpdateHasWork() const override { return false; }

 private:
  Vec2 appliedFor_{-1.0f, -1.0f};
};

}  // namespace engine

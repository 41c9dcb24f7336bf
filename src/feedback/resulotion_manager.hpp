#pragma once

#include "engine/component.hpp"

namespace engine {
class CanvasScaler;
class GameObject;
}  // namespace engine

namespace tarnvelt {

// Makes one interface unit one screen pixel and shifts `line` by half the screen, so that
// objects placed under it in screen pixels line up with the screen's top left corner.
// Measures once, when it starts. The class keeps the game's own spelling, deliberately.
class ResulotionManager : public engine::Behaviour<ResulotionManager> {
 public:
  engine::CanvasScaler* canvas = nullptr;
  engine::GameObject* line = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float lineX = 0.0f;
  float lineY = 0.0f;

  ResulotionManager() : Behaviour(false) {}
  void Start() override { SetResolution(); }
  void SetResolution();
};

}  // namespace tarnvelt

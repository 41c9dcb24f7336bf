#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace tarnvelt {

// The loading cover: a bar fills once per scene load, then the cover hands over to the next
// screen and hides itself.
class LoadingSpritePanel : public engine::Panel<LoadingSpritePanel> {
 public:
  // Scene-supplied.
  engine::Image* fillImage = nullptr;
  float fillDuration = 3.0f;
  engine::GameObject* nextActionObject = nullptr;

  bool isFilling = false;

  LoadingSpritePanel();
  void Start() override;

 private:
  engine::Routine FillImage();
};

}  // namespace tarnvelt

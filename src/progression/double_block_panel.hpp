#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

// An offer to double a block. Nothing in the game opens it at present.
class DoubleBlockPanel : public engine::Panel<DoubleBlockPanel> {
 public:
  engine::Text* currHighestBlockText = nullptr;
  engine::Image* currBlock = nullptr;
  engine::Text* nextHighestBlockText = nullptr;
  engine::Image* nextBlock = nullptr;
  engine::Text* gemBuyText = nullptr;
  engine::GameObject* particle = nullptr;

  DoubleBlockPanel();
  bool CallOperation(std::string_view name) override;

  void GemClaimBtn();
  void CloseBtn() { Hide(); }
  void ArrowsAnimation() { FireTrigger("Arrows"); }
  void BlinkingAnimation();
  void WatcAdAnimation() { FireTrigger("WatchAd"); }
};

}  // namespace tarnvelt

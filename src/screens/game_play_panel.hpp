#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

class RewardPanel;
class UiManager;

// The game screen around the board: coins, the chain's preview tile, the in-play buttons.
// It is not modal: showing it does not lock the board.
class GamePlayPanel : public engine::Panel<GamePlayPanel> {
 public:
  // Scene-supplied.
  engine::Image* demoTile = nullptr;
  engine::Text* demoTileText = nullptr;
  engine::Text* coinText = nullptr;
  engine::GameObject* coinbar = nullptr;
  engine::GameObject* setting = nullptr;
  engine::Button* hammerBtn = nullptr;
  engine::Button* swapBtn = nullptr;
  UiManager* uiManager = nullptr;
  bool isFirstTimeSmashClick = false;
  bool isFirstTimeSwipeClick = false;

  void Start() override;
  bool CallOperation(std::string_view name) override;
  // The power-up buttons open the reward offer for their power-up.
  void UseSmashPow();
  void UseSwapPow();

 protected:
  void OnShown() override;

 private:
  void OpenOffer(void (RewardPanel::*prepare)());
};

}  // namespace tarnvelt

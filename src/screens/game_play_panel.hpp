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

class GridHolder;
class RewardPanel;
struct Tutorial;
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
  // The tutorial's highlights over the power-up buttons and the small hands at them.
  engine::GameObject* swapTutAnim = nullptr;
  engine::GameObject* swipeTutHand = nullptr;
  engine::GameObject* smashTutAnim = nullptr;
  engine::GameObject* smashTutHand = nullptr;
  UiManager* uiManager = nullptr;
  bool isFirstTimeSmashClick = false;
  bool isFirstTimeSwipeClick = false;

  void Start() override;
  bool CallOperation(std::string_view name) override;
  // Pause and settings open over the game only while no chain is dragged and the tutorial
  // is finished; the store opens at any time.
  void PausePanelOn();
  void PausePanelOf();
  void SettingBtn();
  void ShopBtn();
  // The power-up buttons open the reward offer for their power-up, or in the tutorial's
  // power-up step arm it at once.
  void UseSmashPow();
  void UseSwapPow();

 protected:
  void OnShown() override;

 private:
  bool MayOpenOverGame() const;
  void OpenOffer(void (RewardPanel::*prepare)());
  // The first press in the tutorial's step of that power-up arms it; returns whether it did.
  bool TutorialPowerUpPress(bool Tutorial::*stepKind, bool& firstPress, bool GridHolder::*mode);
};

}  // namespace tarnvelt

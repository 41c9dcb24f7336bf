#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

class UiManager;

// The title screen: the highest block, coins and the player's name, and the way to the game,
// the profile, the settings, the store and the daily bonus. It is where the game returns to.
class MainMenuPanel : public engine::Panel<MainMenuPanel> {
 public:
  // 1 once the menu has been shown with its first-showing clip in this process.
  static inline int anim = 0;

  // Scene-supplied.
  engine::Text* highestBlockValue = nullptr;
  engine::Text* playerNameText = nullptr;
  engine::Text* coinText = nullptr;
  engine::Image* higestBlock = nullptr;
  UiManager* uiManager = nullptr;
  // Set by the app for measurements: the menu's first showing goes on into the game, as
  // Play pressed in the frame it appears would, without the ad that may come first.
  bool playAtOnce = false;

  MainMenuPanel();
  void Start() override;
  bool CallOperation(std::string_view name) override;

  void DelayFun();
  void SetHighestBlockColor();
  void AnimateClouds() { FireTrigger("Clouds"); }
  void PlayGame();
  void MoveToGameplay();
  void MoveToMainMenu();
  void PlayerProfileBtn();
  void SettingBtnOn();
  void SettingBtnOf();
  void SpinBtn();
  void DailyRewardBtn();
  void InAppStoreBtn();

 protected:
  void OnShown() override;

 private:
  UiManager* Ui() const;
  bool InNormalPlay() const;
};

}  // namespace tarnvelt

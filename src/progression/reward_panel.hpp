/*
 * Declares one panel that serves two powers, smash and swipe, through a single set of texts,
 * banner and coin button. What can differ between offers goes into Prepare as arguments: price
 * key, picture, headline, coin action and kind. CallOperation takes an operation's name as text,
 * so renaming a method can break a caller that compiles.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/panel.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

// The offer behind each power-up button: pay the price in coins, or watch a rewarded ad.
class RewardPanel : public engine::Panel<RewardPanel> {
 public:
  static constexpr double kCloseSeconds = 0.7;
  static constexpr double kNoticeSeconds = 2.5;

  // Scene-supplied.
  engine::Text* coinValue1 = nullptr;
  engine::Text* coinValue2 = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Text* internetText = nullptr;
  engine::Text* internetTextWithoutCoin = nullptr;
  engine::Text* adNotAvailableText = nullptr;
  engine::Text* adNotAvailableTextWithoutCoin = nullptr;
  engine::Image* banner = nullptr;
  std::string swipeBaner;
  std::string smashBaner;
  std::string alertBaner;
  engine::Button* coinBtn = nullptr;
  std::vector<engine::GameObject*> withCoinsObject;
  std::vector<engine::GameObject*> withoutCoinsObject;

  int adValue = 0;

  RewardPanel();
  bool CallOperation(std::string_view name) override;

  void ChangeToSmashBlock();
  void ChangeToSwipeBlock();
  void WatchAd();
  void UseSmashPowerWithCoin();
  void UseSwipePowerWithCoin();
  void CloseBtn();
  void CloseDelay();
  void TextDelayOf();
  void AnimateButton() { FireTrigger("Blink"); }
  void UpdatePowerValue();

 private:
  // The coin action is a pointer to a member taking no arguments and returning void, so
  // UseSmashPowerWithCoin and UseSwipePowerWithCoin both fit; changing their signature means
  // changing this parameter.
  void Prepare(std::string_view priceKey, const std::string& picture, std::string_view headline,
               void (RewardPanel::*payWithCoins)(), int kind);
  bool CanPay(std::string_view priceKey);
};

}  // namespace tarnvelt

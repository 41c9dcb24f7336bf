#pragma once

#include <string>
#include <string_view>

#include "engine/panel.hpp"

namespace tarnvelt {

// The rating prompt: the rate button opens the game's store page; the scene decides when
// it is shown.
class RateUsPanel : public engine::Panel<RateUsPanel> {
 public:
  // Scene-supplied (a build setting ending in "?id=").
  std::string storePageUrl;

  RateUsPanel();
  bool CallOperation(std::string_view name) override;

  void RateUsBtn();
  void NoThanksBtn() { Hide(); }
};

}  // namespace tarnvelt

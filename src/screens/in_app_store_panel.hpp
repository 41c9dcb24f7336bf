#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace tarnvelt {

// The store window: opened and closed by the store buttons' toggle; it sells nothing in
// this edition.
class InAppStorePanel : public engine::Panel<InAppStorePanel> {
 public:
  InAppStorePanel();
  bool CallOperation(std::string_view name) override;
  void CloseShopBtn();
};

}  // namespace tarnvelt

#pragma once

#include <string_view>

#include "screens/icon_switch.hpp"

namespace analytics {
class AnalyticsClient;
}

namespace tarnvelt {

// The usage-statistics switch on the settings panel. The choice is the analytics client's own
// (it outlives the run and erasing progress), so the icon asks the client rather than keeping a
// copy.
class AnalyticsSwitch : public engine::Behaviour<AnalyticsSwitch, IconSwitch> {
 public:
  analytics::AnalyticsClient* client = nullptr;

  void AnalyticsBtn() { Press(); }
  bool CallOperation(std::string_view name) override;

 protected:
  bool IsOn() const override;
  void Flip() override;
};

}  // namespace tarnvelt

#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace analytics {
class AnalyticsClient;
}

namespace engine {
class GameObject;
}

namespace tarnvelt {

// The usage-statistics switch on the settings panel. The choice is the analytics client's own
// (it outlives the run and erasing progress), so the icon asks the client each time the panel
// opens rather than keeping a copy.
class AnalyticsSwitch : public engine::Behaviour<AnalyticsSwitch> {
 public:
  engine::GameObject* analyticsOn = nullptr;
  engine::GameObject* analyticsOf = nullptr;
  analytics::AnalyticsClient* client = nullptr;

  AnalyticsSwitch() : Behaviour(false) {}
  void OnEnable() override;
  void AnalyticsBtn();
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowChoice();
};

}  // namespace tarnvelt

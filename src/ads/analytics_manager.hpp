#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace analytics {
class AnalyticsClient;
}

namespace tarnvelt {

// Connects the game to the analytics client: checks its dependencies at start-up, then
// initialises it, lets its crash reporter treat uncaught exceptions as fatal and records
// "Login". Its object survives scene loads; the copy a reloaded scene brings records its own
// "Login" and then goes, so instances do not pile up.
class AnalyticsManager : public engine::Behaviour<AnalyticsManager> {
 public:
  // Scene-supplied.
  analytics::AnalyticsClient* client = nullptr;

  ~AnalyticsManager() override;
  void Awake() override;
  void Start() override;

  // Records the join-group event with `str` as its group.
  void SendEvent(std::string_view str);

 private:
  static inline AnalyticsManager* live_ = nullptr;
  void Initialization();
};

}  // namespace tarnvelt

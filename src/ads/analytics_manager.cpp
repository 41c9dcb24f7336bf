#include "ads/analytics_manager.hpp"

#include <string>

#include "ads/analytics_client.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

namespace {
void Record(analytics::AnalyticsClient& client, std::string_view group) {
  client.LogEvent(analytics::kEventJoinGroup, analytics::kParameterGroupId, group);
}
}  // namespace

AnalyticsManager::~AnalyticsManager() {
  if (live_ == this) live_ = nullptr;
}

void AnalyticsManager::Awake() {
  Object().dontDestroyOnLoad = true;
  if (live_ == nullptr) live_ = this;
}

void AnalyticsManager::Start() {
  Initialization();
  // A reloaded scene's copy has done its start-up; the first one stays in service.
  if (live_ != this) GetWorld().Destroy(Object());
}

void AnalyticsManager::SendEvent(std::string_view str) {
  if (client) Record(*client, str);
}

// The check's continuation runs on the client's worker thread: it touches only the client
// and the log.
void AnalyticsManager::Initialization() {
  analytics::AnalyticsClient* checked = client;
  if (!checked) return;
  checked->CheckAndFixDependenciesAsync([checked](analytics::DependencyStatus status) {
    if (status != analytics::DependencyStatus::Available) {
      engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                         analytics::DependencyStatusName(status));
      return;
    }
    checked->InitializeDefaultApp();
    checked->ReportUncaughtExceptionsAsFatal();
    Record(*checked, "Login");
  });
}

}  // namespace tarnvelt

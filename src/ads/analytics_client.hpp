#pragma once

#include <functional>
#include <string_view>

// The analytics client the game talks to, with its crash reporter: our own small interface.
namespace analytics {

enum class DependencyStatus { Available, UnavailableNoDirectory, UnavailableNotWritable };
const char* DependencyStatusName(DependencyStatus status);

// The client's predefined event for joining a group and its group parameter.
inline constexpr std::string_view kEventJoinGroup = "join_group";
inline constexpr std::string_view kParameterGroupId = "group_id";

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  // Checks (and where it can, fixes) what the client needs; `done` runs on a worker thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  // Obtaining the default app initialises the client.
  virtual void InitializeDefaultApp() = 0;
  // From now on an uncaught exception or a fatal signal leaves a crash report.
  virtual void ReportUncaughtExceptionsAsFatal() = 0;
  // Records an event with one text parameter. Any thread; returns at once.
  virtual void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
  // The player's switch; off, nothing is recorded.
  virtual bool CollectionEnabled() const = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
};

}  // namespace analytics

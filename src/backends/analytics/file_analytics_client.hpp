#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/analytics_client.hpp"

namespace backends {

// The analytics client of the desktop: events are appended, one JSON line each with its UTC
// time, to events.jsonl in its directory, which is moved to events.1.jsonl (replacing the
// older one) once it reaches its size limit. Nothing leaves the machine and nothing personal
// is written: an event is its name and its one parameter. Writing happens on a worker
// thread of the client's own; the caller only queues. The crash report goes next to the
// events. The player's switch is kept in the directory too, so erasing the game's progress
// does not turn analytics back on.
class FileAnalyticsClient : public analytics::AnalyticsClient {
 public:
  static constexpr std::uintmax_t kDefaultRotateBytes = 1024 * 1024;

  // `enabledForThisRun` false (--no-analytics): nothing is recorded whatever the switch says.
  explicit FileAnalyticsClient(std::filesystem::path directory, bool enabledForThisRun = true,
                               std::uintmax_t rotateBytes = kDefaultRotateBytes);
  ~FileAnalyticsClient() override;
  FileAnalyticsClient(const FileAnalyticsClient&) = delete;
  FileAnalyticsClient& operator=(const FileAnalyticsClient&) = delete;

  void CheckAndFixDependenciesAsync(std::function<void(analytics::DependencyStatus)> done) override;
  void InitializeDefaultApp() override;
  void ReportUncaughtExceptionsAsFatal() override;
  void LogEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
  bool CollectionEnabled() const override;
  void SetCollectionEnabled(bool enabled) override;

  // Waits until everything queued so far (checks, events) is done.
  void Flush();

  struct Event {
    std::string name;
    std::string parameter;
    std::string value;
  };
  // The events recorded since the last call, for the automation driver.
  std::vector<Event> TakeRecorded();

  std::filesystem::path EventsFile() const { return directory_ / "events.jsonl"; }
  std::filesystem::path CrashReportFile() const { return directory_ / "crash-report.txt"; }

 private:
  std::filesystem::path OptOutFile() const { return directory_ / "analytics-off"; }
  void Post(std::function<void()> task);
  void Work();
  analytics::DependencyStatus Check();
  void Append(const std::string& line);

  const std::filesystem::path directory_;
  const bool enabledForThisRun_;
  const std::uintmax_t rotateBytes_;
  std::atomic<bool> optedOut_;
  std::atomic<bool> initialized_{false};

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::vector<Event> recorded_;
  std::thread worker_;
};

}  // namespace backends

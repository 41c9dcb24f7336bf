/*
 * Writes analytics to disk from one worker thread, so that logging an event waits for no file.
 * Public calls wrap their file work in tasks, Post queues them under mutex_, and Work runs them
 * one at a time with the lock released. Events logged before InitializeDefaultApp are dropped. The
 * directory has to exist before events can be written; Check makes it, Append does not.
 */
#include "backends/analytics/file_analytics_client.hpp"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "backends/analytics/crash_reporter.hpp"
#include "engine/log.hpp"

namespace backends {

namespace fs = std::filesystem;
using analytics::DependencyStatus;

namespace {

// "2026-12-24T19:45:01.123Z"
std::string UtcStamp(std::chrono::system_clock::time_point when) {
  const auto sinceEpoch = when.time_since_epoch();
  // Both counts start from the same instant: 1767225600123 ms gives 1767225600 s and a rest of
  // 123, printed as 2026-01-01T00:00:00.123Z.
  const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

// worker_ is the last member declared, so the thread starts when the queue, the mutex and the
// flags it uses are already built.
FileAnalyticsClient::FileAnalyticsClient(fs::path directory, bool enabledForThisRun, std::uintmax_t rotateBytes)
    : directory_(std::move(directory)),
      enabledForThisRun_(enabledForThisRun),
      rotateBytes_(rotateBytes),
      optedOut_(fs::exists(OptOutFile())),
      worker_([this] { Work(); }) {
  // The reporter is installed later on the worker; the thread that makes the client is the
  // one whose stack overflow is worth a report.
  CrashReporter::GiveThisThreadTheHandlerStack();
}

// Work returns only on an empty queue, so the join waits for the tasks still queued, which use
// this object.
FileAnalyticsClient::~FileAnalyticsClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void FileAnalyticsClient::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

// Runs the queued tasks in order; what is queued when the client goes is still done.
void FileAnalyticsClient::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Set before the lock goes, or Flush could find the queue empty while the last task still
    // runs. A task that called Flush would wait for itself.
    busy_ = true;
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

void FileAnalyticsClient::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

bool FileAnalyticsClient::CollectionEnabled() const { return enabledForThisRun_ && !optedOut_; }

void FileAnalyticsClient::SetCollectionEnabled(bool enabled) {
  // The flag changes at once and stops new events; the marker file follows in queue order, behind
  // events already queued, which are still written.
  optedOut_ = !enabled;
  Post([this, enabled] {
    std::error_code error;
    if (enabled) {
      fs::remove(OptOutFile(), error);
      return;
    }
    fs::create_directories(directory_, error);
    std::ofstream(OptOutFile()) << "The player switched analytics off.\n";
  });
}

void FileAnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // done runs on the worker thread, not the caller's.
  Post([this, done = std::move(done)] {
    DependencyStatus status = Check();
    if (done) done(status);
  });
}

// Switched off, the client is available and writes nothing: not even its directory is made.
DependencyStatus FileAnalyticsClient::Check() {
  if (!CollectionEnabled()) return DependencyStatus::Available;
  std::error_code error;
  fs::create_directories(directory_, error);
  if (!fs::is_directory(directory_, error)) return DependencyStatus::UnavailableNoDirectory;
  if (std::FILE* probe = std::fopen(EventsFile().c_str(), "a")) {
    std::fclose(probe);
  } else {
    return DependencyStatus::UnavailableNotWritable;
  }
  // Waiting for done before ReportUncaughtExceptionsAsFatal gets the old report moved aside before
  // Install opens that file.
  if (std::optional<fs::path> earlier = CrashReporter::TakeEarlierReport(CrashReportFile())) {
    engine::Log::Warning("The game crashed in an earlier run; its crash report is " + earlier->string());
  }
  return DependencyStatus::Available;
}

void FileAnalyticsClient::InitializeDefaultApp() { initialized_ = true; }

void FileAnalyticsClient::ReportUncaughtExceptionsAsFatal() {
  if (!initialized_ || !CollectionEnabled()) return;
  if (!CrashReporter::Install(CrashReportFile())) {
    engine::Log::Warning("No crash reports: " + CrashReportFile().string() + " cannot be opened");
  }
}

void FileAnalyticsClient::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
  if (!initialized_ || !CollectionEnabled()) return;
  // Taken here, so the stamp tells when the event happened and not when the worker reached it.
  const auto now = std::chrono::system_clock::now();
  Event event{std::string(name), std::string(parameter), std::string(value)};
  {
    std::lock_guard lock(mutex_);
    recorded_.push_back(event);
  }
  Post([this, now, event = std::move(event)] {
    nlohmann::ordered_json line = {{"time", UtcStamp(now)}, {"event", event.name}, {"params", {{event.parameter, event.value}}}};
    // Invalid UTF-8 is replaced; the strict handler would throw, and nothing on the worker catches
    // it.
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
  });
}

std::vector<FileAnalyticsClient::Event> FileAnalyticsClient::TakeRecorded() {
  std::lock_guard lock(mutex_);
  return std::exchange(recorded_, {});
}

void FileAnalyticsClient::Append(const std::string& line) {
  const fs::path file = EventsFile();
  {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line;
    if (!out) return;
  }
  std::error_code error;
  // file_size gives the largest value on failure, which passes the comparison, hence the test of
  // error after it. The stream is closed by now, so its line is counted.
  if (fs::file_size(file, error) >= rotateBytes_ && !error) {
    fs::path older = file;
    older.replace_extension(".1.jsonl");
    fs::rename(file, older, error);
  }
}

}  // namespace backends

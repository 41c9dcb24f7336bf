/*
 * Passes each message to the registered sinks in the order they were added, with one mutex
 * guarding both the list and the id counter.
 */
#include "engine/log.hpp"

#include <algorithm>

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only for a value that is none of the enumerators.
  return "info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  for (auto& entry : sinks_) entry.sink(level, message);
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(mutex_);
  int id = nextId_++;
  sinks_.push_back({id, std::move(sink)});
  return id;
}

// Waits for a write in progress on another thread, so the sink is not called after this returns.
// An unknown id removes nothing.
void Log::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine

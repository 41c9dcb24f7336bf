/*
 * Registers a sink with the engine's log and copies each message into a list that tests can read,
 * count or clear; one mutex guards that list.
 */
#include "support/log_capture.hpp"

namespace tarnvelt::test {

// sink_ is declared last, so the mutex and the list exist before the first message can arrive.
LogCapture::LogCapture()
    : sink_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(message)});
      })) {}

LogCapture::~LogCapture() { engine::Log::RemoveSink(sink_); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

int LogCapture::Count(engine::LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const Line& line : lines_) count += line.level == level && line.message.find(text) != std::string::npos ? 1 : 0;
  return count;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace tarnvelt::test

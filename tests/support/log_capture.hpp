#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.hpp"

namespace tarnvelt::test {

// Records every log line written while it lives.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string message;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // How many lines of that level contain `text`.
  int Count(engine::LogLevel level, std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int sink_ = 0;
};

}  // namespace tarnvelt::test

/*
 * Checks that log lines written from four threads at once reach a sink complete and uncounted by
 * chance, and that a removed sink hears nothing more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.hpp"
#include "support/threads.hpp"

namespace engine {
namespace {

TEST(Log, EveryThreadsLinesReachEverySinkWhole) {
  if (!support::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";
  std::vector<std::string> lines;
  std::vector<LogLevel> levels;
  int sink = Log::AddSink([&](LogLevel level, std::string_view message) {
    lines.emplace_back(message);  // called under the log's lock
    levels.push_back(level);
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 500; ++i) Log::Write(static_cast<LogLevel>(i % 3), "writer " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  // Joined before the sink goes, so all 4 x 500 lines arrive while it still listens; the line
  // after removal must not raise the count.
  for (auto& writer : writers) writer.join();
  Log::RemoveSink(sink);
  Log::Error("after removal");

  ASSERT_EQ(lines.size(), 2000u);
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("writer ", 0), 0u) << line;
  // For i from 0 to 499, i % 3 is 2 in 166 cases and 0 or 1 in 167 each; Error is the level with
  // value 2.
  EXPECT_EQ(std::count(levels.begin(), levels.end(), LogLevel::Error), 4 * 166);
  EXPECT_STREQ(LogLevelName(LogLevel::Warning), "warning");
}

}  // namespace
}  // namespace engine

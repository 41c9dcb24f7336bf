#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "backends/analytics/crash_reporter.hpp"
#include "backends/analytics/file_analytics_client.hpp"
#include "support/log_capture.hpp"

namespace backends {

// Named in the reports: in the game's namespace and outside any anonymous one, so the symbol
// is exported as the game's own are (cmake/exports.list).
__attribute__((noinline)) void TarnveltCrashTestRaise(int signal) {
  std::raise(signal);
  _exit(5);  // not reached; keeps the call to raise from being a tail call, so the frame shows
}

__attribute__((noinline)) void TarnveltCrashTestThrow() {
  throw std::runtime_error("the board fell over");
}

// Runs until the stack is gone: `depth` never comes back to zero in practice.
__attribute__((noinline)) unsigned long TarnveltCrashTestRecurse(unsigned long depth) {
  volatile char room[512];
  room[0] = static_cast<char>(depth);
  return depth == 0 ? 0 : TarnveltCrashTestRecurse(depth + 1) + static_cast<unsigned long>(room[0]);
}

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CrashReports : public ::testing::Test {
 protected:
  CrashReports() : dir_(fs::temp_directory_path() / ("tarnvelt-crash-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~CrashReports() override { fs::remove_all(dir_); }

  // Crashes a child process on purpose; returns how it ended (waitpid's status).
  template <class Crash>
  int CrashChild(Crash crash) {
    pid_t child = fork();
    if (child == 0) {
      if (!CrashReporter::Install(Report())) _exit(3);
      crash();
      _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }
  fs::path Report() const { return dir_ / "crash-report.txt"; }

  fs::path dir_;
};

TEST_F(CrashReports, AFatalSignalLeavesAReportAndEndsTheProcessByThatSignal) {
  struct Case {
    int signal;
    const char* name;
  };
  for (Case c : {Case{SIGSEGV, "signal: SIGSEGV"}, Case{SIGABRT, "signal: SIGABRT"}, Case{SIGFPE, "signal: SIGFPE"},
                 Case{SIGBUS, "signal: SIGBUS"}, Case{SIGILL, "signal: SIGILL"}}) {
    fs::remove(Report());
    int status = CrashChild([&] { TarnveltCrashTestRaise(c.signal); });
    ASSERT_TRUE(WIFSIGNALED(status)) << c.name << " status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
    std::string report = Read(Report());
    EXPECT_EQ(report.rfind("Tarnvelt crash report\ntime: 20", 0), 0u) << report;
    EXPECT_NE(report.find(c.name), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
    EXPECT_NE(report.find("TarnveltCrashTestRaise"), std::string::npos) << report;
  }
}

// As in the game: the client is made on the main thread, the reporter installed on a worker.
TEST_F(CrashReports, AStackOverflowOnTheMainThreadLeavesAReportToo) {
  pid_t child = fork();
  if (child == 0) {
    FileAnalyticsClient client(dir_);
    bool installed = false;
    std::thread([&] { installed = CrashReporter::Install(Report()); }).join();
    if (!installed) _exit(3);
    TarnveltCrashTestRecurse(1);
    _exit(4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  std::string report = Read(Report());
  EXPECT_NE(report.find("signal: SIGSEGV"), std::string::npos) << report;
  EXPECT_NE(report.find("TarnveltCrashTestRecurse"), std::string::npos) << report;
}

TEST_F(CrashReports, AnUncaughtExceptionLeavesItsTextAndEndsTheProcessAsAnAbort) {
  // Nothing catches it: the test framework's own handlers are outside the noexcept wall.
  int status = CrashChild([]() noexcept { TarnveltCrashTestThrow(); });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  std::string report = Read(Report());
  EXPECT_NE(report.find("uncaught exception: the board fell over\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("signal: SIGABRT"), std::string::npos) << "one report, not a second for the abort";
#if defined(__GLIBCXX__)
  // With libc++ the unwinder stops at std::terminate: the frames that threw are not listed.
  EXPECT_NE(report.find("TarnveltCrashTestThrow"), std::string::npos) << report;
#endif
}

TEST_F(CrashReports, TheNextStartSaysAReportExistsOnceAndMovesItAside) {
  std::ofstream(dir_ / "crash-report.txt") << "Tarnvelt crash report\n";
  tarnvelt::test::LogCapture log;
  for (int start = 0; start < 2; ++start) {
    FileAnalyticsClient client(dir_);
    client.CheckAndFixDependenciesAsync({});
    client.Flush();
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "The game crashed in an earlier run; its crash report is "), 1);
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (entry.path().filename().string().rfind("crash-report-", 0) == 0) {
      ++aside;
      EXPECT_EQ(Read(entry.path()), "Tarnvelt crash report\n");
    }
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(CrashReporter::TakeEarlierReport(dir_ / "missing.txt"), std::nullopt);
}

}  // namespace
}  // namespace backends

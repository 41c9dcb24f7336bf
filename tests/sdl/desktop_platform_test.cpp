/*
 * Checks how DesktopPlatform passes an address to the program named in its opener member. Each
 * test sets opener, calls OpenAddress, waits with AwaitOpeners for the started process to end, and
 * only then looks at what the script wrote and how many warnings were logged. The wait has to come
 * first, because the opener runs as a process of its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/desktop_platform.hpp"
#include "engine/log.hpp"

namespace backends {
namespace {

namespace fs = std::filesystem;

class DesktopPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string, and dir_ is
    // taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "tarnvelt-opener-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view) {
      warnings_ += level == engine::LogLevel::Warning;
    });
  }
  void TearDown() override {
    // The sink captures this, so it has to go before the fixture does; a later warning would
    // otherwise be counted in a destroyed object.
    engine::Log::RemoveSink(sink_);
    fs::remove_all(dir_);
  }

  // An opener that writes how many arguments it got and each on a line of its own.
  std::string RecordingOpener() {
    const fs::path script = dir_ / "opener";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir_ / "argv").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }

  std::vector<std::string> RecordedArguments() const {
    std::vector<std::string> lines;
    std::ifstream in(dir_ / "argv");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Polls every 5 ms until no opener is running and gives up after 10 s, so an opener that hangs
  // fails the test instead of blocking it.
  static void AwaitOpeners(DesktopPlatform& platform) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform.RunningOpeners() > 0 && std::chrono::steady_clock::now() < deadline) {
      platform.ReapOpeners();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(platform.RunningOpeners(), 0u);
  }

  fs::path dir_;
  int warnings_ = 0;

 private:
  int sink_ = 0;
};

TEST_F(DesktopPlatformTest, HandsTheAddressToTheOpenerAsOneArgumentNeverToAShell) {
  DesktopPlatform platform;
  platform.opener = RecordingOpener();
  const std::string trap = (dir_ / "trapped").string();
  // If a shell read this text, the touch commands in it would create the trap file.
  const std::string address = "https://example.com/a b?x=1&y='2'; touch " + trap + " $(touch " + trap + ") `touch " +
                              trap + "` | cat";
  platform.OpenAddress(address);
  AwaitOpeners(platform);
  EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{"1", address}));
  EXPECT_FALSE(fs::exists(trap));
  EXPECT_EQ(warnings_, 0);
}

TEST_F(DesktopPlatformTest, AFailingOpenerIsLoggedNeverRaised) {
  // /bin/false starts and exits with a failure status, while the second path cannot be started at
  // all; each must give exactly one warning.
  for (const std::string& opener : std::vector<std::string>{"/bin/false", (dir_ / "no-such-opener").string()}) {
    SCOPED_TRACE(opener);
    warnings_ = 0;
    DesktopPlatform platform;
    platform.opener = opener;
    EXPECT_NO_THROW(platform.OpenAddress("mailto:someone@example.com"));
    AwaitOpeners(platform);
    EXPECT_EQ(warnings_, 1);
  }
}

// The opener would read "-…" as an option and "file:" as a local file: only web and mail
// addresses reach it.
TEST_F(DesktopPlatformTest, OnlyWebAndMailAddressesReachTheOpener) {
  struct Case {
    std::string address;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"https://example.com/privacy", true}, {"HTTP://example.com", true},  {"mailto:someone@example.com", true},
      {"--help", false},                     {"-n https://x.org", false},   {"file:///etc/passwd", false},
      {"/etc/passwd", false},                {"javascript:alert(1)", false}, {"", false},
      {"http", false},                       {" https://example.com", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // The file left by the case before would otherwise count as proof that this address was
    // opened.
    fs::remove(dir_ / "argv");
    warnings_ = 0;
    DesktopPlatform platform;
    platform.opener = RecordingOpener();
    platform.OpenAddress(c.address);
    AwaitOpeners(platform);
    EXPECT_EQ(fs::exists(dir_ / "argv"), c.opened);
    EXPECT_EQ(warnings_, c.opened ? 0 : 1);
  }
}

}  // namespace
}  // namespace backends

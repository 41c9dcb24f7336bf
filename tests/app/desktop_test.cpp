#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/store/data_directory_lock.hpp"

namespace {

namespace fs = std::filesystem;

struct WindowRun {
  int status = -1;
  std::string output;  // standard output and standard error
};

// Runs the real binary in its windowed mode on SDL's dummy video and audio drivers.
class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest()
      : dir_(fs::temp_directory_path() / ("tarnvelt-desktop-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~DesktopTest() override { fs::remove_all(dir_); }

  WindowRun Start(const std::string& environment, const std::string& arguments = "") {
    const char* binary = std::getenv("TARNVELT_BINARY");
    if (!binary) ADD_FAILURE() << "TARNVELT_BINARY is not set (run the tests through ctest)";
    // Later assignments in `environment` win over these.
    const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + environment + " '" +
                                std::string(binary ? binary : "tarnvelt") + "' --seed 3 --data-dir '" +
                                (dir_ / "data").string() + "' " + arguments + " 2>&1 < /dev/null";
    WindowRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  fs::path dir_;
};

TEST_F(DesktopTest, WithoutItsFontTheGameSaysWhatIsMissingAndExits) {
  WindowRun run = Start("TARNVELT_FONT_DIR=/nonexistent TARNVELT_FRAMES=5");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot start"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("font"), std::string::npos) << run.output;
}

TEST_F(DesktopTest, ASecondWindowedGameOnTheSameDataDirectorySaysSoAndExits) {
  const backends::DataDirectoryLock first(dir_ / "data");
  ASSERT_EQ(first.GetState(), backends::DataDirectoryLock::State::Held);
  WindowRun run = Start("TARNVELT_FRAMES=5");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("Tarnvelt is already running"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.db"));
}

TEST_F(DesktopTest, TheWindowedGamePlaysItsFirstSecondsAndSavesTheNewBoard) {
  WindowRun run = Start("TARNVELT_FRAMES=90 TARNVELT_REPORT_FIRST_FRAME=1");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("first-frame-us "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

  // The same data directory, opened headless, holds the board the window started.
  std::ofstream(dir_ / "script.txt") << "prefs\n";
  const char* binary = std::getenv("TARNVELT_BINARY");
  const std::string command = std::string(binary ? binary : "tarnvelt") + " --headless --data-dir '" +
                              (dir_ / "data").string() + "' < '" + (dir_ / "script.txt").string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string prefs;
  char buffer[65536];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) prefs += buffer;
  if (pipe) pclose(pipe);
  EXPECT_NE(prefs.find("\"saveTileNumbers\""), std::string::npos) << prefs;
}

// SDL's disk audio driver writes what the device would play into a file: 16-bit samples.
// Twelve seconds, as the music is made on a worker after the first frame, which a sanitizer
// build on a busy machine slows well past five (seen: silence at five under a parallel build).
TEST_F(DesktopTest, TheWindowedGameIsHeard) {
  const fs::path sound = dir_ / "sound.raw";
  WindowRun run = Start("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + sound.string() + "' TARNVELT_FRAMES=720");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream file(sound, std::ios::binary);
  ASSERT_TRUE(file) << run.output;
  int loudest = 0;
  for (std::int16_t sample = 0; file.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  // The music loop has started: well above silence, well below clipping.
  EXPECT_GT(loudest, 1000);
  EXPECT_LT(loudest, 32767);
}

}  // namespace

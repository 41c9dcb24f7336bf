/*
 * Checks that a lock on a data directory has one holder at a time, ends with its object and
 * reports a directory that cannot be made. Each test works under a temporary path built from the
 * process id and the test's name, so parallel runs do not meet. Where a test needs the release at
 * a chosen moment, a unique_ptr holds the lock and reset() ends it.
 */
#include "backends/store/data_directory_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

extern char** environ;

namespace backends {
namespace {

namespace fs = std::filesystem;
using State = DataDirectoryLock::State;

class DataDirectoryLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarnvelt-lock-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left; a missing path is no
    // error. The directory is not created here, so the lock has to do it.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DataDirectoryLockTest, OneHolderAtATimeAndFreedWhenItGoes) {
  auto first = std::make_unique<DataDirectoryLock>(dir_ / "data");
  EXPECT_EQ(first->GetState(), State::Held);
  EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.lock")) << "the directory is made when missing";
  {
    DataDirectoryLock second(dir_ / "data");
    EXPECT_EQ(second.GetState(), State::InUse);
  }
  first.reset();
  DataDirectoryLock third(dir_ / "data");
  EXPECT_EQ(third.GetState(), State::Held);
}

// The lock belongs to the game: a program it starts (an opener, say) and that outlives the
// game must not keep the directory locked.
TEST_F(DataDirectoryLockTest, IsNotKeptByProgramsTheGameStarts) {
  auto lock = std::make_unique<DataDirectoryLock>(dir_ / "data");
  ASSERT_EQ(lock->GetState(), State::Held);
  // With -n, flock fails at once instead of waiting while the lock is held; otherwise it runs true
  // and exits with 0.
  const std::string probe = "flock -n '" + (dir_ / "data" / "prefs.lock").string() + "' true";
  EXPECT_NE(std::system(probe.c_str()), 0) << "another process sees it held";

  char sleepProgram[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {sleepProgram, seconds, nullptr};
  pid_t child = 0;
  // Started while the lock is held, so the child would inherit a descriptor left open across exec
  // and keep the lock with it.
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  lock.reset();
  EXPECT_EQ(std::system(probe.c_str()), 0) << "free although the child still runs";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST_F(DataDirectoryLockTest, ADirectoryThatCannotBeMadeIsUnlockable) {
  // The temporary stream closes at the end of the statement, leaving a regular file, under which
  // no "data" directory can be made.
  std::ofstream(dir_.string()) << "a file where the directory would go";
  DataDirectoryLock lock(dir_ / "data");
  EXPECT_EQ(lock.GetState(), State::Unlockable);
  fs::remove(dir_);
}

}  // namespace
}  // namespace backends

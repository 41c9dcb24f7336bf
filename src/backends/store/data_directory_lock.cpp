#include "backends/store/data_directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace backends {

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  const std::filesystem::path file = dataDir / "prefs.lock";
  // Close-on-exec: an opener started by the game must not keep the directory locked.
  fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file left in a directory that has since become read-only still locks.
  if (fd_ < 0) fd_ = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;
  int rc = 0;
  do {
    rc = flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    state_ = State::Held;
  } else {
    state_ = errno == EWOULDBLOCK ? State::InUse : State::Unlockable;
    close(fd_);
    fd_ = -1;
  }
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace backends

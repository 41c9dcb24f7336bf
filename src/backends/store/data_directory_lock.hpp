#pragma once

#include <filesystem>

namespace backends {

// One game per data directory: an exclusive advisory lock on "prefs.lock" beside the store,
// held for the life of this object. Two games on one store would each keep their own view
// and silently overwrite the other's progress.
class DataDirectoryLock {
 public:
  enum class State {
    Held,        // ours until destroyed
    InUse,       // another process holds it
    Unlockable,  // no lock file can be made (a read-only directory): nothing will be written
  };

  // Creates the directory when missing. Never blocks.
  explicit DataDirectoryLock(const std::filesystem::path& dataDir);
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  State GetState() const { return state_; }

 private:
  int fd_ = -1;
  State state_ = State::Unlockable;
};

}  // namespace backends

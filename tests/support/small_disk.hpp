#pragma once

#include <cstddef>
#include <filesystem>

namespace tarnvelt::test {

// A small tmpfs mounted on a fresh temporary directory, to fill up or make read-only as a real
// disk would be. Mounting needs root (as in CI); Mounted() says whether it worked, so a test
// can skip itself elsewhere. Unmounted and removed when destroyed.
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::filesystem::path& Path() const { return path_; }

  // Writes a filler file until the disk is full.
  void Fill();
  // Removes the filler again.
  void Free();
  void MakeReadOnly();

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

}  // namespace tarnvelt::test

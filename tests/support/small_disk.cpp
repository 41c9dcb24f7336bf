/*
 * Mounts a size-limited tmpfs on a temporary directory and provokes full-disk and read-only
 * conditions there. The other calls rely on the mount, so Mounted() comes first.
 */
#include "support/small_disk.hpp"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tarnvelt::test {

namespace {
constexpr const char* kFiller = "filler";
}

SmallDisk::SmallDisk(std::size_t bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnvelt-disk-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return;
  path_ = pattern;
  const std::string options = "size=" + std::to_string(bytes);
  // When mounting fails, path_ stays set so the destructor still removes the directory.
  mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  // Detaching works even while files are open, and must precede the removal of the mount point.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void SmallDisk::Fill() {
  const int fd = open((path_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'x');
  // Byte by byte at the end, so not even a sliver of a page is left.
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

void SmallDisk::Free() {
  std::error_code ec;
  std::filesystem::remove(path_ / kFiller, ec);
}

void SmallDisk::MakeReadOnly() {
  mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
}

}  // namespace tarnvelt::test

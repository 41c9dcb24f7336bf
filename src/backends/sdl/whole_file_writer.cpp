/*
 * Replaces a file in one step, with errno carrying the cause of a failure through to the message.
 * WriteAll leaves it set, and WriteWholeFile has Failed turn it into text before any cleanup call
 * can change it. Once the temporary file exists, a later failure unlinks it.
 */
#include "backends/sdl/whole_file_writer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace backends {

namespace {

std::string Failed(const std::string& doing, const std::string& path) {
  return "could not " + doing + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A zero return sets no errno, so without this Failed would report a stale cause.
      if (written == 0) errno = EIO;
      return false;
    }
    // After a short write, say 4 of 10 bytes, the next pass sends the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      error = "could not write " + path + ": not a regular file (only regular files are written)";
      return false;
    }
  } else if (errno != ENOENT) {
    error = Failed("write", path);
    return false;
  }

  const std::filesystem::path target(path);
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  // "shots/a.png" gives "shots/.a.png.XXXXXX"; mkostemp fills in the X's in place, so this string
  // then names the real file.
  std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Failed("write", path);
    return false;
  }
  // mkostemp makes the file private; a picture is for anyone who may read the directory.
  const bool written = fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  // close may overwrite errno, so the earlier failure's cause is kept.
  const int writeErrno = errno;
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    errno = written ? errno : writeErrno;
    error = Failed("write", path);
    unlink(temporary.c_str());
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    error = Failed("write", path);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace backends

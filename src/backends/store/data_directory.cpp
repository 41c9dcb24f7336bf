#include "backends/store/data_directory.hpp"

#include <cstdlib>

namespace backends {

namespace {

constexpr const char* kAppFolder = "tarnvelt";

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// $XDG_…_HOME/tarnvelt, else $HOME/<homeDefault>/tarnvelt; none without either.
std::optional<std::filesystem::path> XdgHomeDirectory(const char* xdgHome, const char* home, const char* homeDefault) {
  // The XDG base-directory rules say a relative value is invalid and must be ignored.
  if (IsSet(xdgHome) && std::filesystem::path(xdgHome).is_absolute()) {
    return std::filesystem::path(xdgHome) / kAppFolder;
  }
  if (IsSet(home)) return std::filesystem::path(home) / homeDefault / kAppFolder;
  return std::nullopt;
}

// An override of every kind of directory at once; an empty one is treated as none:
// "--data-dir ''" is a slip, not a request to write into whatever the current directory
// happens to be.
std::optional<std::filesystem::path> Override(const std::optional<std::string>& dataDirOverride) {
  if (dataDirOverride && !dataDirOverride->empty()) return std::filesystem::path(*dataDirOverride);
  return std::nullopt;
}

// No home at all (a bare service account or a stripped environment): the files are kept next
// to where the game was started rather than nothing being saved.
const char* const kNoHomeFolder = ".tarnvelt";

// The XDG rule for one kind of directory: the override, else the XDG or home folder, else
// ".tarnvelt".
std::filesystem::path XdgDirectory(const char* xdgHome, const char* home, const char* homeDefault,
                                   const std::optional<std::string>& dataDirOverride) {
  if (auto own = Override(dataDirOverride)) return *own;
  return XdgHomeDirectory(xdgHome, home, homeDefault).value_or(kNoHomeFolder);
}

}  // namespace

std::filesystem::path DataDirectory(const char* xdgDataHome, const char* home,
                                    const std::optional<std::string>& dataDirOverride) {
  return XdgDirectory(xdgDataHome, home, ".local/share", dataDirOverride);
}

std::filesystem::path StateDirectory(const char* xdgStateHome, const char* home,
                                     const std::optional<std::string>& dataDirOverride) {
  return XdgDirectory(xdgStateHome, home, ".local/state", dataDirOverride);
}

std::filesystem::path CacheDirectory(const char* xdgCacheHome, const char* home,
                                     const std::optional<std::string>& dataDirOverride) {
  // A folder shared with the other kinds keeps the cache in a folder of its own.
  if (auto own = Override(dataDirOverride)) return *own / "cache";
  return XdgHomeDirectory(xdgCacheHome, home, ".cache").value_or(std::filesystem::path(kNoHomeFolder) / "cache");
}

std::filesystem::path CacheDirectoryFromEnvironment(const std::optional<std::string>& dataDirOverride) {
  return CacheDirectory(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"), dataDirOverride);
}

std::filesystem::path StateDirectoryFromEnvironment(const std::optional<std::string>& dataDirOverride) {
  return StateDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), dataDirOverride);
}

std::filesystem::path DataDirectoryFromEnvironment(
    const std::optional<std::string>& dataDirOverride) {
  return DataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), dataDirOverride);
}

}  // namespace backends

#include "backends/store/data_directory.hpp"

#include <cstdlib>

namespace backends {

namespace {

constexpr const char* kAppFolder = "tarnvelt";

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// The XDG rule for one kind of directory: the override, else $XDG_…_HOME/tarnvelt, else
// $HOME/<homeDefault>/tarnvelt, else ".tarnvelt".
std::filesystem::path XdgDirectory(const char* xdgHome, const char* home, const char* homeDefault,
                                   const std::optional<std::string>& dataDirOverride) {
  // An empty override is treated as no override: "--data-dir ''" is a slip, not a request
  // to write into whatever the current directory happens to be.
  if (dataDirOverride && !dataDirOverride->empty()) return *dataDirOverride;

  // The XDG base-directory rules say a relative value is invalid and must be ignored.
  if (IsSet(xdgHome) && std::filesystem::path(xdgHome).is_absolute()) {
    return std::filesystem::path(xdgHome) / kAppFolder;
  }
  if (IsSet(home)) return std::filesystem::path(home) / homeDefault / kAppFolder;

  // No home at all (a bare service account or a stripped environment): keep the files next
  // to where the game was started rather than refusing to save anything.
  return std::filesystem::path(".tarnvelt");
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
  const std::filesystem::path directory = XdgDirectory(xdgCacheHome, home, ".cache", dataDirOverride);
  const bool own = dataDirOverride && !dataDirOverride->empty();
  const bool xdg = (IsSet(xdgCacheHome) && std::filesystem::path(xdgCacheHome).is_absolute()) || IsSet(home);
  return own || !xdg ? directory / "cache" : directory;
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

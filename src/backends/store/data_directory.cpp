#include "backends/store/data_directory.hpp"

#include <cstdlib>

namespace backends {

namespace {

constexpr const char* kAppFolder = "tarnvelt";

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

std::filesystem::path DataDirectory(const char* xdgDataHome, const char* home,
                                    const std::optional<std::string>& dataDirOverride) {
  // An empty override is treated as no override: "--data-dir ''" is a slip, not a request
  // to write into whatever the current directory happens to be.
  if (dataDirOverride && !dataDirOverride->empty()) return *dataDirOverride;

  // The XDG base-directory rules say a relative value is invalid and must be ignored.
  if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
    return std::filesystem::path(xdgDataHome) / kAppFolder;
  }
  if (IsSet(home)) return std::filesystem::path(home) / ".local" / "share" / kAppFolder;

  // No home at all (a bare service account or a stripped environment): keep the files next
  // to where the game was started rather than refusing to save anything.
  return std::filesystem::path(".tarnvelt");
}

std::filesystem::path DataDirectoryFromEnvironment(
    const std::optional<std::string>& dataDirOverride) {
  return DataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), dataDirOverride);
}

}  // namespace backends

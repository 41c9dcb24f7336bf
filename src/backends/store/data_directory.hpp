#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace backends {

// Where the game keeps its files. An explicit override (from the command line) wins; else
// $XDG_DATA_HOME/tarnvelt when that variable is set, non-empty and absolute; else
// $HOME/.local/share/tarnvelt; else ".tarnvelt" in the current directory. Pure: the caller
// passes the environment in (null means unset), so the rule can be tested as a table.
std::filesystem::path DataDirectory(const char* xdgDataHome, const char* home,
                                    const std::optional<std::string>& dataDirOverride);

// The same rule, reading XDG_DATA_HOME and HOME from the process environment.
std::filesystem::path DataDirectoryFromEnvironment(
    const std::optional<std::string>& dataDirOverride = std::nullopt);

}  // namespace backends

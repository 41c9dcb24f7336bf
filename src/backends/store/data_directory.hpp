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

// Where analytics events and crash reports go, by the same rule with $XDG_STATE_HOME and
// $HOME/.local/state; a run given a data directory keeps them there too.
std::filesystem::path StateDirectory(const char* xdgStateHome, const char* home,
                                     const std::optional<std::string>& dataDirOverride);
std::filesystem::path StateDirectoryFromEnvironment(
    const std::optional<std::string>& dataDirOverride = std::nullopt);

// Where files the game can make again go (the music, say), by the same rule with
// $XDG_CACHE_HOME and $HOME/.cache; a run given a data directory, or without a home, keeps
// them in a "cache" folder in its data directory.
std::filesystem::path CacheDirectory(const char* xdgCacheHome, const char* home,
                                     const std::optional<std::string>& dataDirOverride);
std::filesystem::path CacheDirectoryFromEnvironment(
    const std::optional<std::string>& dataDirOverride = std::nullopt);

// The same rule, reading XDG_DATA_HOME and HOME from the process environment.
std::filesystem::path DataDirectoryFromEnvironment(
    const std::optional<std::string>& dataDirOverride = std::nullopt);

}  // namespace backends

/*
 * Checks how the data, state and cache directories are chosen: a non-empty override wins, then an
 * absolute XDG path, then the home directory, then a relative .tarnvelt. Most tests pass the
 * variables' values as arguments and so leave the environment alone. The last one sets a real
 * variable and puts it back.
 */
#include "backends/store/data_directory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace backends {
namespace {

TEST(DataDirectoryTest, FollowsTheOverrideThenXdgThenHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    std::optional<std::string> dataDirOverride;
    const char* expected;
  };
  // Each row drops one more source. With xdg "xdg" and no home, the relative path is ignored and
  // nothing is left but ".tarnvelt"; an empty home counts as none.
  const Case cases[] = {
      {"/xdg", "/home/u", "/custom", "/custom"},
      {"/xdg", "/home/u", "relative/dir", "relative/dir"},  // the player's choice, as given
      {"/xdg", "/home/u", "", "/xdg/tarnvelt"},              // an empty override is no override
      {"/xdg", "/home/u", std::nullopt, "/xdg/tarnvelt"},
      {nullptr, "/home/u", std::nullopt, "/home/u/.local/share/tarnvelt"},
      {"", "/home/u", std::nullopt, "/home/u/.local/share/tarnvelt"},
      {"xdg", "/home/u", std::nullopt, "/home/u/.local/share/tarnvelt"},  // relative: ignored
      {"xdg", nullptr, std::nullopt, ".tarnvelt"},
      {nullptr, "", std::nullopt, ".tarnvelt"},
      {nullptr, nullptr, "/custom", "/custom"},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so unset variables get a placeholder,
    // which also tells them from empty ones in a failure message.
    SCOPED_TRACE(std::string("xdg=") + (c.xdg ? c.xdg : "(unset)") +
                 " home=" + (c.home ? c.home : "(unset)") +
                 " override=" + c.dataDirOverride.value_or("(none)"));
    // Paths are compared by their text, so none of these directories needs to exist.
    EXPECT_EQ(DataDirectory(c.xdg, c.home, c.dataDirOverride), std::filesystem::path(c.expected));
  }
}

TEST(DataDirectoryTest, TheStateDirectoryFollowsTheSameRuleUnderLocalState) {
  EXPECT_EQ(StateDirectory("/xdg-state", "/home/u", std::nullopt), std::filesystem::path("/xdg-state/tarnvelt"));
  EXPECT_EQ(StateDirectory("state", "/home/u", std::nullopt), std::filesystem::path("/home/u/.local/state/tarnvelt"));
  EXPECT_EQ(StateDirectory(nullptr, nullptr, std::nullopt), std::filesystem::path(".tarnvelt"));
  EXPECT_EQ(StateDirectory("/xdg-state", "/home/u", "/custom"), std::filesystem::path("/custom")) << "a run's own directory";
}

TEST(DataDirectoryTest, TheCacheFollowsXdgThenHomeAndStaysInsideAGivenDataDirectory) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> dataDirOverride;
    const char* expected;
  };
  // Where the cache would share the data's directory it gets a "cache" folder inside it: "/custom"
  // gives "/custom/cache". Under XDG or home it has a root of its own and needs none.
  const Case cases[] = {
      {"/xdg-cache", "/home/u", std::nullopt, "/xdg-cache/tarnvelt"},
      {"cache", "/home/u", std::nullopt, "/home/u/.cache/tarnvelt"},  // relative: ignored
      {nullptr, "/home/u", "", "/home/u/.cache/tarnvelt"},
      {"/xdg-cache", "/home/u", "/custom", "/custom/cache"},
      {nullptr, nullptr, std::nullopt, ".tarnvelt/cache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(CacheDirectory(c.xdg, c.home, c.dataDirOverride), std::filesystem::path(c.expected));
  }
}

TEST(DataDirectoryTest, FromEnvironmentReadsTheVariables) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::optional<std::string> savedXdg =
      oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
  setenv("XDG_DATA_HOME", "/from/env", 1);
  EXPECT_EQ(DataDirectoryFromEnvironment(), std::filesystem::path("/from/env/tarnvelt"));
  // The variable is still set here, so this shows the override winning over it.
  EXPECT_EQ(DataDirectoryFromEnvironment("/custom"), std::filesystem::path("/custom"));
  // An unset variable is removed again, not set to empty. The EXPECT checks above do not leave the
  // test on failure, so this still runs.
  if (savedXdg) {
    setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace backends

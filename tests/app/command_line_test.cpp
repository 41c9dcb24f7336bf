/*
 * Checks how command-line arguments turn into options, a message or an exit status. Nearly all the
 * tests go through Parse, which calls the parser in-process and gathers its status, its options
 * and both text streams. An empty status means the program should go on, 0 that it ends well, and
 * 2 that the line was refused. One test runs the built binary named by TARNVELT_BINARY, and the
 * last one holds the README against the help text.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_version.hpp"

namespace {

struct Parsed {
  std::optional<int> status;
  tarnvelt::CommandLine options;
  std::string out;
  std::string err;
};

Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "tarnvelt");
  // These pointers lead into the strings of args, so they are taken after the insert above, which
  // may move the strings. args must then stay unchanged until the parser returns.
  std::vector<const char*> argv;
  for (const auto& arg : args) argv.push_back(arg.c_str());
  Parsed parsed;
  std::ostringstream out, err;
  parsed.status = tarnvelt::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.options, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

// The long option names a text mentions, e.g. "--seed".
std::set<std::string> OptionNames(const std::string& text) {
  std::set<std::string> names;
  // The first group wants the start of the text or a character that is neither a hyphen nor part
  // of a word, so "foo--bar" yields nothing. The second group is the bare name: "--seed=7" yields
  // "--seed".
  const std::regex option("(^|[^-\\w])(--[a-z][a-z-]*)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[2]);
  }
  return names;
}

TEST(CommandLineTest, OptionsAreReadIntoTheirFields) {
  // The seed is 2^64 - 1, the largest unsigned 64-bit number; reading it through a signed or
  // narrower type would lose it.
  Parsed parsed = Parse({"--headless", "--data-dir", "/tmp/x", "--seed", "18446744073709551615"});
  ASSERT_FALSE(parsed.status) << parsed.err;
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.dataDir, "/tmp/x");
  EXPECT_EQ(parsed.options.seed, 18446744073709551615u);
  EXPECT_FALSE(parsed.options.fullscreen);

  // Here the value is attached with "=", where the case above passes it as an argument of its own.
  Parsed window = Parse({"--fullscreen", "--seed=7"});
  ASSERT_FALSE(window.status) << window.err;
  EXPECT_TRUE(window.options.fullscreen);
  EXPECT_EQ(window.options.seed, 7u);
  EXPECT_FALSE(window.options.dataDir);
}

TEST(CommandLineTest, TheSimulatorsOptionsAreReadIntoItsSettings) {
  Parsed parsed = Parse({"--simulate", "300", "--seed", "9", "--strategy", "random", "--jobs", "3", "--json", "g.json"});
  ASSERT_FALSE(parsed.status) << parsed.err;
  ASSERT_TRUE(parsed.options.simulate);
  EXPECT_EQ(parsed.options.simulation.games, 300);
  EXPECT_EQ(parsed.options.simulation.seed, 9u);
  EXPECT_EQ(parsed.options.simulation.strategy, tarnvelt::Strategy::Random);
  EXPECT_EQ(parsed.options.simulation.jobs, 3);
  EXPECT_EQ(parsed.options.simulation.json, "g.json");
  EXPECT_FALSE(parsed.options.simulation.plot);

  Parsed defaults = Parse({"--simulate", "1"});
  ASSERT_FALSE(defaults.status) << defaults.err;
  EXPECT_EQ(defaults.options.simulation.strategy, tarnvelt::Strategy::Longest);
  // "--jobs 0" is refused on the command line (see the bad cases below), so 0 is free to mean that
  // no count was given.
  EXPECT_EQ(defaults.options.simulation.jobs, 0) << "one per core";
}

TEST(CommandLineTest, HelpAndVersionPrintOnStandardOutputAndEndWell) {
  Parsed help = Parse({"--help"});
  // An empty optional never equals 0, so this also fails if the parser wanted the program to go
  // on.
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: tarnvelt"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--data-dir DIR"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");

  Parsed version = Parse({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tarnvelt " + std::string(tarnvelt::GameVersion()) + "\n");
  EXPECT_TRUE(std::regex_match(std::string(tarnvelt::GameVersion()), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

TEST(CommandLineTest, ABadCommandLineSaysWhatIsWrongInOneLineThenTheUsage) {
  // Each row pairs arguments with a piece of text the first error line must hold.
  // 18446744073709551616 is 2^64, one more than the largest seed accepted above.
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      {{"--seed"}, "--seed"},
      {{"--seed", "abc"}, "'abc' is not a whole number"},
      {{"--seed", "-3"}, "'-3' is not a whole number"},
      {{"--seed", "0x10"}, "'0x10' is not a whole number"},
      {{"--seed", "18446744073709551616"}, "is not a whole number"},
      {{"--seed", "1", "--seed", "2"}, "--seed"},
      {{"--data-dir"}, "--data-dir"},
      {{"--fullscreen", "--windowed"}, "--fullscreen excludes --windowed"},
      {{"--headless", "--fullscreen"}, "excludes"},
      {{"--headless=maybe"}, "--headless"},
      {{"--record", "a", "--replay", "b"}, "excludes"},
      {{"--replay", "a", "--seed", "1"}, "excludes"},
      {{"--simulate", "0"}, "--simulate"},
      {{"--simulate", "5", "--strategy", "clever"}, "--strategy"},
      {{"--simulate", "5", "--jobs", "0"}, "--jobs"},
      {{"--json", "out.json"}, "--json requires --simulate"},
      {{"--plot", "out.png"}, "requires --simulate"},
      {{"--simulate", "5", "--headless"}, "excludes"},
  };
  for (const auto& c : cases) {
    Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.status, 2) << c.args.front();
    EXPECT_EQ(parsed.out, "");
    // Only the first line is searched for the reason, as the usage after it may name the same
    // option and would hide a poor message.
    const std::string first = parsed.err.substr(0, parsed.err.find('\n'));
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(first.rfind("tarnvelt: ", 0), 0u) << first;
    EXPECT_NE(first.find(c.says), std::string::npos) << first;
    EXPECT_NE(parsed.err.find("\nUsage: tarnvelt [OPTIONS]\n"), std::string::npos) << parsed.err;
  }
}

TEST(CommandLineTest, TheBinaryExitsWithStatusTwoOnABadOption) {
  const char* binary = std::getenv("TARNVELT_BINARY");
  ASSERT_NE(binary, nullptr) << "run the tests through ctest";
  // Input comes from /dev/null, so a binary that wrongly carried on would meet the end of its
  // input instead of waiting on the terminal.
  const int status = std::system((std::string("'") + binary + "' --no-such-option >/dev/null 2>&1 </dev/null").c_str());
  // std::system returns a wait status, not the exit code; a binary killed by a signal fails here
  // before the code is taken out.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The README's table of options names exactly the options `--help` lists.
TEST(CommandLineTest, TheReadmeDocumentsEveryOptionOfTheHelp) {
  std::ifstream file(TARNVELT_SOURCE_DIR "/README.md");
  ASSERT_TRUE(file);
  std::string readme((std::istreambuf_iterator<char>(file)), {});
  const std::size_t start = readme.find("\n## Command line\n");
  ASSERT_NE(start, std::string::npos) << "README has no section \"Command line\"";
  // The search starts one past the newline that opens this section, or it would find the same
  // heading again. Without a later heading, end is npos and the substr below takes the rest of the
  // text.
  const std::size_t end = readme.find("\n## ", start + 1);
  std::string table;
  std::istringstream section(readme.substr(start, end - start));
  for (std::string line; std::getline(section, line);) {
    // Only the first cell of a row is kept, so an option mentioned in another row's description
    // does not count as documented.
    if (line.rfind("| `", 0) == 0) table += line.substr(0, line.find('|', 1)) + "\n";
  }
  // Comparing whole sets catches both an option the table lacks and a row for an option that is
  // gone.
  EXPECT_EQ(OptionNames(table), OptionNames(Parse({"--help"}).out)) << table;
}

}  // namespace

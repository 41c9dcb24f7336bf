/*
 * Turns the program's arguments into a filled CommandLine with CLI11. DeclareOptions binds options
 * to fields of the caller's struct, so parsing writes straight into them, with the validators
 * refusing bad values on the way. The strategy takes a detour through a local string and becomes
 * an enum after the parse, when the game count and the seed are also copied into the simulation's
 * own options. Help, version and errors leave the parse as exceptions, which become exit statuses.
 */
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <map>
#include <ostream>

#include "app/game_version.hpp"

namespace tarnvelt {

namespace {

// CLI11 reads integers with strtoull, which takes "-3", "0x10" and "010"; a seed is written
// in plain decimal digits only.
const CLI::Validator kDecimal(
    [](std::string& text) -> std::string {
      std::uint64_t value = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // Reading must succeed and also use up the text: "12a" stops at the a, "-3" fails because an
      // unsigned value takes no sign, and 18446744073709551616 is out of range.
      if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return "'" + text + "' is not a whole number from 0 to 18446744073709551615";
      }
      return "";
    },
    "");

// Help lines show an option's value name only; which options exclude which is said in words.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    // A flag has type size 0, as it takes no value, and so shows nothing after its name.
    return option->get_type_size() == 0 ? "" : " " + option->get_type_name();
  }
};

// The app keeps references to `options` and `strategy` and writes to them only during the parse,
// so both must outlive it.
void DeclareOptions(CLI::App& app, CommandLine& options, std::string& strategy) {
  CLI::Option* headless =
      app.add_flag("--headless", options.headless, "No window: automation commands in, JSON answers out");
  CLI::Option* dataDir =
      app.add_option("--data-dir", options.dataDir, "Keep saved games in DIR, not $XDG_DATA_HOME/tarnvelt")
          ->type_name("DIR");
  CLI::Option* seed =
      app.add_option("--seed", options.seed, "Fix every random generator (tests, replays)")->type_name("N")->check(kDecimal);
  CLI::Option* fullscreen = app.add_flag("--fullscreen", options.fullscreen, "Play in full screen");
  CLI::Option* windowed = app.add_flag("--windowed", options.windowed, "Play (or replay) in a window");
  // CLI11 makes an exclusion mutual, so naming a pair from one side is enough; excludes() returns
  // the option it was called on, which lets the calls chain.
  fullscreen->excludes(windowed)->excludes(headless);
  windowed->excludes(headless);
  // The transformer swaps the typed word for its enum value. It holds its own copy of this map,
  // which is gone by the time the parse runs.
  const std::map<std::string, AdNetworkChoice> networks = {
      {"scripted", AdNetworkChoice::Scripted}, {"house", AdNetworkChoice::House}, {"off", AdNetworkChoice::Off}};
  app.add_option("--ads", options.ads, "Ad network: house (in a window), scripted (headless) or off")
      ->type_name("NETWORK")
      ->transform(CLI::CheckedTransformer(networks));
  app.add_flag("--no-analytics", options.noAnalytics, "Record no analytics events and no crash reports");
  CLI::Option* record =
      app.add_option("--record", options.record, "Write the session to FILE as it is played")->type_name("FILE");
  // A replay is started from its path alone: main passes it neither a seed nor a data directory.
  // --windowed stays allowed because it selects playback in a window.
  app.add_option("--replay", options.replay, "Play FILE back, headless unless --windowed")
      ->type_name("FILE")
      ->excludes(record)
      ->excludes(headless)
      ->excludes(fullscreen)
      ->excludes(dataDir)
      ->excludes(seed);

  // --seed is not excluded here, since it also seeds the simulation.
  CLI::Option* simulate = app.add_option("--simulate", options.simulate, "Play N games headless and report")
                              ->type_name("N")
                              ->check(CLI::Range(1, 100000000))
                              ->excludes(headless)
                              ->excludes(fullscreen)
                              ->excludes(windowed)
                              ->excludes(record)
                              ->excludes(dataDir);
  app.add_option("--strategy", strategy, "With --simulate: longest (default), greedy or random")
      ->type_name("S")
      ->check(CLI::IsMember({"longest", "greedy", "random"}))
      ->needs(simulate);
  app.add_option("--jobs", options.simulation.jobs, "With --simulate: worker threads (default: the cores)")
      ->type_name("J")
      ->check(CLI::Range(1, 1024))
      ->needs(simulate);
  app.add_option("--json", options.simulation.json, "With --simulate: write every game's figures to FILE")
      ->type_name("FILE")
      ->needs(simulate);
  app.add_option("--plot", options.simulation.plot, "With --simulate: draw the distributions into FILE.png")
      ->type_name("FILE")
      ->needs(simulate);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::ostream& out,
                                    std::ostream& err) {
  CLI::App app("Tarnvelt, a number-merging puzzle.", "tarnvelt");
  app.set_version_flag("--version", "tarnvelt " + std::string(GameVersion()), "Print the version and exit");
  app.formatter(std::make_shared<HelpFormatter>());
  // This sets the width on the formatter installed just above, so the two lines must keep their
  // order.
  app.get_formatter()->column_width(22);
  // Starts as the name of the strategy already in `options`, so a run without --strategy converts
  // that same name back after the parse.
  std::string strategy = StrategyName(options.simulation.strategy);
  DeclareOptions(app, options, strategy);
  // The help and version exceptions derive from ParseError, so they must be caught first;
  // otherwise --help would end with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "tarnvelt: " << error.what() << '\n' << app.help();
    return 2;
  }
  options.simulation.strategy = StrategyNamed(strategy).value_or(Strategy::Longest);
  if (options.simulate) options.simulation.games = *options.simulate;
  if (options.seed) options.simulation.seed = *options.seed;
  return std::nullopt;
}

}  // namespace tarnvelt

/*
 * Plays a batch of seeded games on worker threads, then prints a summary table and, when asked,
 * writes the figures as JSON and draws a chart. Workers draw game numbers from a shared counter
 * and store each result under its number, so the order of the figures does not depend on which
 * thread finishes first. The table is built by pulling one figure out of the games, taking
 * percentiles and formatting those. Progress is shown from the calling thread alone, so its state
 * needs no lock.
 */
#include "app/balance_simulator.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <ostream>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "app/percentile.hpp"
#include "board/number_names.hpp"

namespace tarnvelt {

namespace {

using Clock = std::chrono::steady_clock;

// splitmix64's finaliser: neighbouring inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t x) {
  // Without this addition zero would map to zero. Each step can be undone in 64-bit wrapping
  // arithmetic, so different inputs never share an output.
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

template <class Get>
auto Column(const std::vector<GameFigures>& figures, Get get) {
  // The call to front sits inside decltype and is never evaluated, so an empty list is fine here.
  std::vector<decltype(get(figures.front()))> values;
  for (const GameFigures& game : figures) values.push_back(get(game));
  return values;
}

std::string Number(double value, const char* format = "%.0f") {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string ScoreText(const std::string& decimal) {
  // A text that does not parse as a number is shown unchanged.
  std::optional<engine::BigInteger> score = engine::ParseBigInteger(decimal);
  return score ? ScoreShortFormOf(*score) : decimal;
}

// Games record the exponent of their highest block, so 11 is shown as the block 2048.
std::string BlockText(int exponent) { return TileShortFormOf(PowerOfTwo(exponent)).text; }

void Row(std::string& table, const std::string& name, const std::string& median, const std::string& p10,
         const std::string& p90) {
  char line[160];
  std::snprintf(line, sizeof line, "%-22s %12s %12s %12s\n", name.c_str(), median.c_str(), p10.c_str(), p90.c_str());
  table += line;
}

template <class T, class Format>
void Row(std::string& table, const std::string& name, const std::vector<T>& values, Format format) {
  // Percentiles are taken on the values and formatted afterwards, since as texts "9" would sort
  // after "10".
  Row(table, name, format(Percentile(values, 50)), format(Percentile(values, 10)), format(Percentile(values, 90)));
}

// Decimal texts of whole numbers order by length, then digit by digit.
struct DecimalOrder {
  std::string digits;
  // "99" comes before "100" because it is shorter. This holds for digits without a sign or leading
  // zeros.
  bool operator<(const DecimalOrder& other) const {
    return digits.size() != other.digits.size() ? digits.size() < other.digits.size() : digits < other.digits;
  }
};

class Progress {
 public:
  Progress(std::ostream& err, bool terminal, int games) : err_(err), terminal_(terminal), games_(games) {}

  void Show(int done) {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - start_).count();
    if (terminal_) {
      const int width = 30;
      // With no games the bar is full, which also avoids dividing by zero. For 50 of 200 games, 50
      // * 30 / 200 gives 7 marks and 23 dots.
      const int filled = games_ ? done * width / games_ : width;
      // The carriage return redraws the bar over itself, so the line break has to wait for the
      // last game.
      err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
           << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << done << "/" << games_ << " games, "
           << Number(seconds, "%.1f") << " s" << std::flush;
      if (done == games_) err_ << '\n';
    } else if (done == games_ || now - lastLine_ >= std::chrono::seconds(5)) {
      lastLine_ = now;
      err_ << "simulate: " << done << "/" << games_ << " games, " << Number(seconds, "%.1f") << " s" << std::endl;
    }
  }

 private:
  std::ostream& err_;
  bool terminal_;
  int games_;
  Clock::time_point start_ = Clock::now();
  // Initialised from start_, which must therefore stay declared above it. The first plain line
  // thus appears after five seconds, or at the end of a shorter run.
  Clock::time_point lastLine_ = start_;
};

}  // namespace

int UsableCores() {
#ifdef __linux__
  cpu_set_t cores;
  // Counts the cores this process is bound to, which can be fewer than the machine has. If the
  // call fails, the general count below is used.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
#endif
  // The library may return 0 when it cannot tell, hence the lower bound.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The index is mixed before it meets the seed; with a plain xor, seed 1 game 2 and seed 2 game 1
// would both come out as Mix(3).
std::uint64_t GameSeed(std::uint64_t seed, int index) { return Mix(seed ^ Mix(static_cast<std::uint64_t>(index))); }

std::vector<GameFigures> SimulateGames(const SimulationOptions& options, int jobs,
                                       const std::function<void(int done)>& progress) {
  // Sized before the threads start, so workers write to separate elements without a lock and the
  // vector never moves under them.
  std::vector<GameFigures> figures(static_cast<std::size_t>(options.games));
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  // Wakes the progress loop as the last game ends, instead of at its next tick.
  std::mutex finishing;
  std::condition_variable finished;
  auto allDone = [&] { return done.load() >= options.games; };
  auto work = [&] {
    // The atomic increment gives each number to one worker. Every worker also draws one number
    // past the end to learn that it is done: 10 games on 4 workers leave the counter at 14.
    for (int game = next++; game < options.games; game = next++) {
      figures[static_cast<std::size_t>(game)] =
          PlaySimulatedGame(GameSeed(options.seed, game), options.strategy, options.maxMoves, options.frameTime);
      if (++done == options.games) {
        // Taking the lock keeps the notice from falling between the waiting thread's check of the
        // count and its going to sleep, where it would be missed until the next tick.
        const std::lock_guard<std::mutex> lock(finishing);
        finished.notify_one();
      }
    }
  };
  std::vector<std::thread> workers;
  // Starts no more threads than there are games, but at least one; with no games it ends at once.
  for (int job = 0; job < std::max(1, std::min(jobs, options.games)); ++job) workers.emplace_back(work);
  std::unique_lock<std::mutex> lock(finishing);
  while (!allDone()) {
    if (progress) progress(done.load());
    finished.wait_for(lock, std::chrono::milliseconds(100), allDone);
  }
  // The last worker counts its game before it takes this lock, so it may still be waiting for it;
  // joining with the lock held would then deadlock.
  lock.unlock();
  for (std::thread& worker : workers) worker.join();
  // The loop can end without having shown the full count, so it is reported once more here.
  if (progress) progress(options.games);
  return figures;
}

Json SimulationJson(const SimulationOptions& options, const std::vector<GameFigures>& figures) {
  Json games = Json::array();
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const GameFigures& game = figures[i];
    // Score and highest block go out as decimal text, because they can outgrow the whole numbers a
    // JSON reader holds exactly.
    games.push_back({{"game", i},
                     {"seed", game.seed},
                     {"moves", game.moves},
                     {"finalScore", game.finalScore},
                     {"highestBlock", engine::ToDecimal(PowerOfTwo(game.highestExponent))},
                     {"removals", game.removals},
                     {"removalMoves", game.removalMoves},
                     {"coinsEarned", game.coinsEarned},
                     {"coinsSpent", game.coinsSpent},
                     {"powerUpsBought", game.powerUpsBought},
                     {"gameSeconds", JsonNumber(game.gameSeconds)},
                     {"wallSeconds", JsonNumber(game.wallSeconds)},
                     {"stoppedAtMoveLimit", game.truncated}});
  }
  return {{"games", options.games},
          {"seed", options.seed},
          {"strategy", StrategyName(options.strategy)},
          {"moveLimit", options.maxMoves},
          {"figures", games}};
}

std::string SummaryTable(const std::vector<GameFigures>& figures) {
  std::string table;
  // With no games there is nothing to take a percentile of, so even the heading is left out.
  if (figures.empty()) return table;
  Row(table, "", "median", "10th pct", "90th pct");
  auto whole = [](auto value) { return Number(static_cast<double>(value)); };
  Row(table, "moves per game", Column(figures, [](const GameFigures& g) { return g.moves; }), whole);
  // Wrapped so that the percentiles compare scores as numbers, however many digits they have.
  Row(table, "final score",
      Column(figures, [](const GameFigures& g) { return DecimalOrder{g.finalScore}; }),
      [](const DecimalOrder& score) { return ScoreText(score.digits); });
  Row(table, "highest block", Column(figures, [](const GameFigures& g) { return g.highestExponent; }), BlockText);
  Row(table, "removals", Column(figures, [](const GameFigures& g) { return g.removals; }), whole);
  Row(table, "coins earned", Column(figures, [](const GameFigures& g) { return g.coinsEarned; }), whole);
  Row(table, "coins spent", Column(figures, [](const GameFigures& g) { return g.coinsSpent; }), whole);
  Row(table, "power-ups bought", Column(figures, [](const GameFigures& g) { return g.powerUpsBought; }), whole);
  Row(table, "wall time per game ms", Column(figures, [](const GameFigures& g) { return g.wallSeconds * 1000.0; }),
      [](double ms) { return Number(ms, "%.1f"); });
  return table;
}

int RunSimulation(const SimulationOptions& options, std::ostream& out, std::ostream& err, bool errIsTerminal,
                  const PictureWriter& write) {
  // Zero or a negative count means one job per usable core.
  const int jobs = options.jobs > 0 ? options.jobs : UsableCores();
  Progress progress(err, errIsTerminal, options.games);
  const auto start = Clock::now();
  const std::vector<GameFigures> figures = SimulateGames(options, jobs, [&](int done) { progress.Show(done); });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long stopped = std::count_if(figures.begin(), figures.end(), [](const GameFigures& g) { return g.truncated; });

  out << options.games << " games, strategy " << StrategyName(options.strategy) << ", seed " << options.seed << ", "
      << jobs << (jobs == 1 ? " job" : " jobs") << ": " << Number(seconds, "%.2f") << " s, "
      << Number(options.games / seconds, "%.1f") << " games/s, " << Number(options.games / seconds / jobs, "%.1f")
      << " games/s per job";
  if (stopped) out << ", " << stopped << " stopped at " << options.maxMoves << " moves";
  out << "\n\n" << SummaryTable(figures);

  // A failed JSON file does not stop the picture from being drawn; either failure alone makes the
  // status 1.
  int status = 0;
  if (options.json) {
    std::ofstream file(*options.json);
    file << JsonLine(SimulationJson(options, figures)) << '\n';
    // Output is buffered, so a full disk may show up at the flush. A file that could not be opened
    // fails this test too.
    if (!file.flush()) {
      err << "tarnvelt: cannot write " << *options.json << '\n';
      status = 1;
    }
  }
  std::string error;
  if (options.plot && !PlotFigures(figures, *options.plot, write, error)) {
    err << "tarnvelt: cannot draw " << *options.plot << ": " << error << '\n';
    status = 1;
  }
  return status;
}

}  // namespace tarnvelt

// A headless game on one data directory, killed (SIGKILL) at random moments again and again:
// after every kill the store opens, passes its integrity check, and holds exactly a state the
// game had set (every write up to the kill, in order, none torn); the restarted game shows the
// saved board and score. TARNVELT_KILLS sets the number of kills (100 by default).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backends/store/sqlite_preference_store.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/memory_preference_store.hpp"
#include "progression/game_over_panel.hpp"
#include "screens/ui_manager.hpp"
#include "support/bot.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

namespace fs = std::filesystem;
using Value = engine::PreferenceStore::Value;
using State = std::map<std::string, Value, std::less<>>;

constexpr std::uint64_t kSeed = 20261224;

// Passes every call on to the real store and, once it has returned (committed), tells the
// parent through a pipe: "i <key length> <key> <value>\n", "s <key length> <key> <value
// length>\n<value>", "d\n". The parent thus knows every write that can be in the file.
class ReportingStore : public engine::PreferenceStore {
 public:
  ReportingStore(engine::PreferenceStore& store, int fd) : store_(store), fd_(fd) {}
  std::int32_t GetInt(std::string_view key) const override { return store_.GetInt(key); }
  std::string GetString(std::string_view key) const override { return store_.GetString(key); }
  bool HasKey(std::string_view key) const override { return store_.HasKey(key); }
  std::vector<Entry> Entries() const override { return store_.Entries(); }
  void Flush() override { store_.Flush(); }
  void SetInt(std::string_view key, std::int32_t value) override {
    store_.SetInt(key, value);
    Report("i " + std::to_string(key.size()) + " " + std::string(key) + " " + std::to_string(value) + "\n");
  }
  void SetString(std::string_view key, std::string_view value) override {
    store_.SetString(key, value);
    Report("s " + std::to_string(key.size()) + " " + std::string(key) + " " + std::to_string(value.size()) + "\n" +
           std::string(value));
  }
  void DeleteAll() override {
    store_.DeleteAll();
    Report("d\n");
  }

 private:
  void Report(const std::string& record) {
    std::string_view rest = record;
    while (!rest.empty()) {
      const ssize_t written = write(fd_, rest.data(), rest.size());
      if (written <= 0) _exit(3);
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
  }
  engine::PreferenceStore& store_;
  int fd_;
};

// The states the reports describe, one after each complete write; a record cut off by the
// kill is left out.
std::vector<State> Replay(const State& start, const std::string& reports) {
  std::vector<State> states{start};
  std::size_t at = 0;
  auto word = [&](std::size_t& pos) {
    const std::size_t end = reports.find_first_of(" \n", pos);
    if (end == std::string::npos) return std::optional<std::string>();
    std::string text = reports.substr(pos, end - pos);
    pos = end + 1;
    return std::optional<std::string>(text);
  };
  for (;;) {
    std::size_t pos = at;
    const std::optional<std::string> kind = word(pos);
    if (!kind) break;
    State next = states.back();
    if (*kind == "d") {
      next.clear();
    } else {
      const std::optional<std::string> keyLength = word(pos);
      if (!keyLength) break;
      const std::size_t length = std::stoul(*keyLength);
      if (pos + length + 1 > reports.size()) break;
      const std::string key = reports.substr(pos, length);
      pos += length + 1;
      const std::optional<std::string> value = word(pos);
      if (!value) break;
      if (*kind == "i") {
        next[key] = static_cast<std::int32_t>(std::stol(*value));
      } else {
        const std::size_t size = std::stoul(*value);
        if (pos + size > reports.size()) break;
        next[key] = reports.substr(pos, size);
        pos += size;
      }
    }
    states.push_back(std::move(next));
    at = pos;
  }
  return states;
}

State Contents(const engine::PreferenceStore& store) {
  State state;
  for (const auto& entry : store.Entries()) state[entry.key] = entry.value;
  return state;
}

// Equal, or different in the one key a last write may have committed before its report left.
bool IsOrFollows(const State& found, const State& reported) {
  if (found.empty()) return true;  // a reset that committed unreported
  int differing = 0;
  for (const auto& [key, value] : found) {
    auto it = reported.find(key);
    differing += it == reported.end() || it->second != value;
  }
  for (const auto& [key, value] : reported) differing += found.find(key) == found.end();
  return differing <= 1;
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

// The child: plays with the bot on the real store until it is killed; a finished game is
// started afresh as the game-over panel's restart does.
[[noreturn]] void PlayUntilKilled(const fs::path& file, int reportFd, std::uint64_t seed) {
  auto real = backends::SqlitePreferenceStore::Open(file);
  if (!real) _exit(2);
  ReportingStore store(*real, reportFd);
  test::GameHarness game(store, seed);
  if (store.GetInt(AppConstant::isStartTutorial) == 0) game.SetNormalPlay();
  game.Start();
  game.EnterGame();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!test::PlayMove(game)) {
      if (UiManager::uiManager && UiManager::uiManager->gameOverPanel) {
        UiManager::uiManager->gameOverPanel->OnGameRestartAnimationEnd();
      }
      game.Step(60);
      game.EnterGame();
    }
  }
  _exit(0);
}

int Kills() {
  const char* text = std::getenv("TARNVELT_KILLS");
  return text ? std::atoi(text) : 100;
}

TEST(KillTest, EveryRestartFindsTheLastSavedStateIntact) {
  const fs::path dir = fs::temp_directory_path() / ("tarnvelt-kill-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.db";
  std::mt19937_64 random(kSeed);
  State state;
  int midGame = 0;
  std::size_t writes = 0;
  const int kills = Kills();
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayUntilKilled(file, fds[1], kSeed + static_cast<std::uint64_t>(round));
    }
    close(fds[1]);
    // Read the reports as they come, so the child never waits on a full pipe.
    std::mutex mutex;
    std::condition_variable reported;
    std::string reports;
    std::thread reader([&] {
      char buffer[65536];
      for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        std::lock_guard lock(mutex);
        reports.append(buffer, static_cast<std::size_t>(n));
        reported.notify_all();
      }
    });
    // Most kills land in play, mid-merge and mid-save included, counted from the child's first
    // write (a build under sanitizers starts slowly); every tenth lands anywhere from the fork
    // on, the store's opening and the scene's building included.
    if (round % 10 != 0) {
      std::unique_lock lock(mutex);
      reported.wait_for(lock, std::chrono::seconds(20), [&] { return !reports.empty(); });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 116));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    reader.join();
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;

    if (!fs::exists(file)) {
      ASSERT_TRUE(state.empty() && reports.empty()) << "killed before the store was made";
      continue;
    }
    ASSERT_EQ(IntegrityCheck(file), "ok");
    const std::vector<State> states = Replay(state, reports);
    writes += states.size() - 1;
    auto store = backends::SqlitePreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    const State found = Contents(*store);
    store.reset();
    ASSERT_TRUE(IsOrFollows(found, states.back())) << states.size() - 1 << " writes reported";
    for (const auto& entry : fs::directory_iterator(dir)) {
      ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
    state = found;

    // The restarted game shows exactly the saved board and score, and coins never below 0.
    auto board = state.find(std::string(AppConstant::saveTilesNum));
    if (board == state.end() || !std::holds_alternative<std::string>(board->second)) continue;
    const std::string& text = std::get<std::string>(board->second);
    // A board saved before the player entered the game is not a game in progress.
    auto inProgress = state.find(std::string(AppConstant::isStartFromZero));
    if (text.empty() || inProgress == state.end() || inProgress->second == Value(std::int32_t{0})) continue;
    ++midGame;
    engine::MemoryPreferenceStore copy;
    for (const auto& [key, value] : state) {
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        copy.SetInt(key, *number);
      } else {
        copy.SetString(key, std::get<std::string>(value));
      }
    }
    EXPECT_GE(copy.GetInt(AppConstant::gameCoinsCount), 0);
    test::GameHarness restarted(copy, kSeed);
    restarted.Start();
    restarted.Step();
    std::string shown;
    for (const engine::BigInteger& value : restarted.Values()) {
      ASSERT_TRUE(engine::PowerOfTwoExponent(value) && value >= 2) << value;
      shown += (shown.empty() ? "" : ",") + engine::ToDecimal(value);
    }
    EXPECT_EQ(shown, text) << "never an empty or mixed board";
    const std::string score = copy.GetString(AppConstant::currentGameScore);
    if (!score.empty()) {
      EXPECT_EQ(engine::ToDecimal(restarted.Grid().totalSumCount), score);
    }
  }
  EXPECT_GT(midGame, kills / 2) << "most kills should land in a game with a saved board";
  std::printf("kill test: %d kills, %zu committed writes seen, %d restarts into a saved game\n", kills, writes, midGame);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarnvelt

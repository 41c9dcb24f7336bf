/*
 * Checks what reaches the events file when the game runs with a file-backed analytics client. A
 * test makes a client on a scratch directory, hands its address to a game harness, steps some
 * frames, and calls Flush so that the client's worker has finished before the file is parsed. The
 * client is declared ahead of the game because the game uses it by pointer until it ends. Making a
 * second client on the same directory stands for the next run, which is how the tests see what is
 * kept on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "ads/analytics_manager.hpp"
#include "backends/analytics/file_analytics_client.hpp"
#include "board/app_constant.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "support/game_harness.hpp"
#include "support/log_capture.hpp"

namespace tarnvelt {
namespace {

namespace fs = std::filesystem;
using backends::FileAnalyticsClient;
using engine::LogLevel;
using test::GameHarness;
using test::LogCapture;

// Parses with the throwing form of json::parse, so a record broken over two lines fails the test
// instead of being skipped. A file that can't be opened gives an empty vector, so a size check
// covers a missing file too.
std::vector<nlohmann::json> Lines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Looks at root objects only, and skips destroyed ones so that a manager on its way out is not
// counted beside its successor.
int AnalyticsManagers(engine::World& world) {
  int count = 0;
  for (const auto& root : world.Roots()) count += !root->Destroyed() && root->GetComponent<AnalyticsManager>() ? 1 : 0;
  return count;
}

class Analytics : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side out of each other's files. The
  // directory is cleared but not created here: the client has to make its own path, and one test
  // relies on nothing being there.
  Analytics() : dir_(fs::temp_directory_path() / ("tarnvelt-analytics-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
  }
  ~Analytics() override { fs::remove_all(dir_); }

  // A game with the client; `frames` run, then the client's worker has caught up.
  void Play(FileAnalyticsClient& client, int frames = 3) {
    // The harness is local, so the game is gone when Play returns while the caller's client lives
    // on and can be inspected or used again.
    GameHarness game(GameHarness::kSeed, AdNetworkChoice::Scripted, &client);
    game.Start();
    game.Step(frames);
    client.Flush();
  }

  fs::path dir_;
  // As a fixture member it captures from before the test body starts, so errors logged while a
  // client is being made are counted as well.
  LogCapture log;
};

TEST_F(Analytics, OneLoginPerStartAsTheJoinGroupEventWithItsUtcTime) {
  FileAnalyticsClient client(dir_ / "state");
  Play(client);
  std::vector<nlohmann::json> lines = Lines(client.EventsFile());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "join_group");
  EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"group_id", "Login"}}));
  const std::string time = lines[0]["time"];
  // The pattern demands exactly three digits of milliseconds and a closing Z, as in
  // 2024-05-01T09:30:00.125Z. The first ten characters are then the date, which is compared with
  // today's date from gmtime_r, not local time.
  EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << time;
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char today[16];
  std::strftime(today, sizeof today, "%Y-%m-%d", &utc);
  EXPECT_EQ(time.substr(0, 10), today) << "UTC";
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
  EXPECT_TRUE(fs::exists(dir_ / "state" / "crash-report.txt")) << "the crash report's file is opened in advance";
}

TEST_F(Analytics, EachResetRecordsLoginOnceMoreWithoutPilingUpInstances) {
  FileAnalyticsClient client(dir_ / "state");
  GameHarness game(GameHarness::kSeed, AdNetworkChoice::Scripted, &client);
  game.Start();
  game.Step(3);
  // One Login from the start and one from each of the two scene loads make the three lines
  // expected at the end. The manager count is taken inside the loop, so a duplicate left by the
  // first reload shows up at once.
  for (int reset = 0; reset < 2; ++reset) {
    game.World().LoadScene(kGamePlayScene);
    game.Step(3);
    EXPECT_EQ(AnalyticsManagers(game.World()), 1);
  }
  client.Flush();
  EXPECT_EQ(Lines(client.EventsFile()).size(), 3u);
}

TEST_F(Analytics, AnEventNamedByTheGameIsOneLineWhateverItsText) {
  FileAnalyticsClient client(dir_ / "state");
  GameHarness game(GameHarness::kSeed, AdNetworkChoice::Scripted, &client);
  game.Start();
  game.Step(3);
  client.Flush();
  // The quotes and the line feed must be escaped in the file. A raw line feed would split the
  // record, and Lines would then fail to parse the first half. The expected two lines are the
  // start's Login and this event.
  game.World().Find("AnalyticsManager")->GetComponent<AnalyticsManager>()->SendEvent("Level \"2\"\nended");
  client.Flush();
  std::vector<nlohmann::json> lines = Lines(client.EventsFile());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["params"]["group_id"], "Level \"2\"\nended");
}

TEST_F(Analytics, AnUnwritableDirectoryLogsOneErrorWithTheStatusAndRecordsNothing) {
  fs::create_directories(dir_);
  // A regular file stands where a parent directory is needed, so creating the state directory
  // fails whatever rights the user running the test has. The stream is a temporary, closed and
  // flushed at the end of the statement.
  std::ofstream(dir_ / "file") << "not a directory";
  FileAnalyticsClient client(dir_ / "file" / "state");
  Play(client);
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not resolve all analytics dependencies: UnavailableNoDirectory"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);
  // An event logged after the failed start must be dropped quietly, both from the file and from
  // what TakeRecorded hands back.
  client.LogEvent("join_group", "group_id", "Later");
  client.Flush();
  EXPECT_FALSE(fs::exists(client.EventsFile()));
  EXPECT_TRUE(client.TakeRecorded().empty());
}

TEST_F(Analytics, SwitchedOffNothingIsWrittenAndTheSwitchOutlivesTheRun) {
  {
    // The constructor's false holds for this object alone. The next client on the same directory
    // is made without it and records its Login, so the flag has left no trace on disk.
    FileAnalyticsClient thisRunOnly(dir_ / "state", false);
    Play(thisRunOnly);
    EXPECT_FALSE(fs::exists(dir_ / "state")) << "--no-analytics writes nothing at all";
  }
  {
    FileAnalyticsClient client(dir_ / "state");
    Play(client);
    ASSERT_EQ(Lines(client.EventsFile()).size(), 1u);
    // Unlike the constructor's flag, this choice is stored: the event that follows is dropped, and
    // nextRun, built from the directory alone, starts switched off.
    client.SetCollectionEnabled(false);
    client.LogEvent("join_group", "group_id", "After");
    client.Flush();
    EXPECT_EQ(Lines(client.EventsFile()).size(), 1u);
  }
  FileAnalyticsClient nextRun(dir_ / "state");
  EXPECT_FALSE(nextRun.CollectionEnabled());
  Play(nextRun);
  EXPECT_EQ(Lines(nextRun.EventsFile()).size(), 1u) << "no Login while switched off";
  nextRun.SetCollectionEnabled(true);
  // Waits for the worker before another client reads the same directory, so that the stored choice
  // is the new one.
  nextRun.Flush();
  EXPECT_TRUE(FileAnalyticsClient(dir_ / "state").CollectionEnabled());
}

// The settings panel's switch turns the client's own choice: it shows the truth each time the
// panel opens, survives erasing progress, and the next run starts switched off.
TEST_F(Analytics, TheSettingsSwitchTurnsCollectionOffForGood) {
  {
    FileAnalyticsClient client(dir_ / "state");
    GameHarness game(GameHarness::kSeed, AdNetworkChoice::Scripted, &client);
    game.Start();
    game.WaitForMenu();
    game.Step();
    client.Flush();
    ASSERT_EQ(Lines(client.EventsFile()).size(), 1u);
    game.Click("MainMenuPanel/SettingBtnOn");
    game.Step();
    EXPECT_TRUE(game.Visible("SettingPanel/AnalyticsBtn/On"));
    EXPECT_FALSE(game.Visible("SettingPanel/AnalyticsBtn/Off"));
    game.Click("SettingPanel/AnalyticsBtn");
    EXPECT_FALSE(client.CollectionEnabled());
    EXPECT_TRUE(game.Visible("SettingPanel/AnalyticsBtn/Off"));
    EXPECT_FALSE(game.Visible("SettingPanel/AnalyticsBtn/On"));

    game.Click("SettingPanel/ResetGame");
    game.Step();
    game.Click("LostProgressPanel/YesBtn");
    game.StepSeconds(2.0);
    game.WaitForMenu();
    game.Step();
    game.Click("MainMenuPanel/SettingBtnOn");
    game.Step();
    EXPECT_TRUE(game.Visible("SettingPanel/AnalyticsBtn/Off")) << "erasing progress keeps the choice";
    client.Flush();
    EXPECT_EQ(Lines(client.EventsFile()).size(), 1u) << "the reset's Login is not recorded while switched off";
  }
  FileAnalyticsClient nextRun(dir_ / "state");
  EXPECT_FALSE(nextRun.CollectionEnabled());
}

// Without an analytics client (the browser) the settings panel has no switch to offer.
TEST_F(Analytics, WithoutAClientTheSettingsPanelHasNoSwitch) {
  GameHarness game;
  game.Start();
  game.Step();
  EXPECT_EQ(game.World().Find("Canvas/SettingPanel/AnalyticsBtn"), nullptr);
  EXPECT_NE(game.World().Find("Canvas/SettingPanel/PrivacyPolicyBtn"), nullptr);
}

TEST_F(Analytics, TheEventsFileIsRotatedAtItsSizeLimit) {
  // The third argument is the size limit in bytes. A record with the fields read in these tests
  // takes close to 90 bytes as compact JSON, so the Login and 20 events, near 1,900 bytes in all,
  // pass 300 several times over. The current file must end up below the limit and still hold the
  // newest event, with earlier ones in events.1.jsonl.
  FileAnalyticsClient client(dir_ / "state", true, 300);
  Play(client);
  for (int i = 0; i < 20; ++i) client.LogEvent("join_group", "group_id", "Event " + std::to_string(i));
  client.Flush();
  const fs::path older = dir_ / "state" / "events.1.jsonl";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LT(fs::file_size(client.EventsFile()), 300u);
  std::vector<nlohmann::json> newest = Lines(client.EventsFile());
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(newest.back()["params"]["group_id"], "Event 19");
  EXPECT_FALSE(Lines(older).empty());
}

}  // namespace
}  // namespace tarnvelt

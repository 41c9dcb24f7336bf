/*
 * Feeds scripts of text commands to the real headless binary and checks its answers, log and exit
 * status. A test hands its script to the fixture's Drive, which runs one process to its end and
 * splits standard output into lines. Commands are answered in order, one line each, so the answer
 * to the nth command is at index n - 1; adding a command to a script shifts the indices checked
 * after it. The data directory lasts as long as the test, so a second Drive can open what the
 * first one saved, or a test can prepare the directory beforehand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/store/data_directory_lock.hpp"
#include "support/small_disk.hpp"

namespace {

namespace fs = std::filesystem;

struct DriverRun {
  std::vector<std::string> lines;  // one answer per command
  std::string log;
  // Stays -1 when the program did not exit by itself, which no real exit code can be mistaken for.
  int status = -1;
};

// Runs the real binary headless on a script, the way tools drive it.
class DriverTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep tests that run at the same time in separate
  // directories. Whatever an earlier process with the same id left behind is removed first.
  DriverTest()
      : dir_(fs::temp_directory_path() / ("tarnvelt-driver-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~DriverTest() override { fs::remove_all(dir_); }

  // Runs the binary once on the script and returns when it has ended. The seed is fixed at 5, so a
  // script meets the same random numbers on each run; options are extra arguments such as "--ads
  // off".
  DriverRun Drive(const std::string& script, const std::string& options = "") {
    const char* binary = std::getenv("TARNVELT_BINARY");
    // ADD_FAILURE marks the test as failed without leaving the function; the ASSERT macros return
    // nothing and cannot be used in a function that returns a value.
    if (!binary) ADD_FAILURE() << "TARNVELT_BINARY is not set (run the tests through ctest)";
    std::ofstream(dir_ / "script.txt") << script;
    // Standard error goes to a file of its own, as popen hands over only standard output and log
    // lines must not mix with the answers.
    std::string command = std::string(binary ? binary : "tarnvelt") + " --headless --seed 5 " + options + " --data-dir '" +
                          (dir_ / "data").string() + "' < '" + (dir_ / "script.txt").string() +
                          "' 2> '" + (dir_ / "log.txt").string() + "'";
    DriverRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[65536];
    std::string out;
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // pclose waits for the process to end, so the log file read below is complete.
    int status = pipe ? pclose(pipe) : -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Splitting happens only after all the output is joined, so an answer longer than the buffer,
    // which fgets delivers in pieces, still counts as one line.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    std::ifstream log(dir_ / "log.txt");
    run.log.assign(std::istreambuf_iterator<char>(log), {});
    return run;
  }

  // Cuts the raw text of a value out of an answer without parsing it, so a string keeps its
  // quotes: "totalSumCount" gives "26" with the quote marks. A missing key gives an empty string.
  // It suits numbers, words and flat lists, since a list ends at the first "]" and other values at
  // the first comma or brace.
  static std::string Field(const std::string& json, const std::string& key) {
    std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return "";
    // Steps over the key, its two quotes and the colon, hence 3.
    at += key.size() + 3;
    std::size_t end = json[at] == '[' ? json.find(']', at) + 1 : json.find_first_of(",}", at);
    return json.substr(at, end - at);
  }

  fs::path dir_;
};

TEST_F(DriverTest, ASavedGameComesBackAfterARestart) {
  DriverRun first = Drive(
      "pref isStartTutorial int 1\n"
      "frames 40\n"
      "state\n"
      "pref isStartFromZero int 1\n"
      "quit\n");
  ASSERT_EQ(first.status, 0) << first.log;
  ASSERT_EQ(first.lines.size(), 5u);
  std::string values = Field(first.lines[2], "values");
  // 39 commas separate 40 values, one for each slot of the board.
  EXPECT_EQ(std::count(values.begin(), values.end(), ','), 39) << values;

  DriverRun second = Drive("frames 1\nstate\n");  // the end of the input quits too
  ASSERT_EQ(second.status, 0) << second.log;
  ASSERT_EQ(second.lines.size(), 2u);
  // The second script sets no keys, so an equal board has to come from the data directory the
  // first run left behind.
  EXPECT_EQ(Field(second.lines[1], "values"), values);
  EXPECT_EQ(Field(second.lines[1], "labels"), Field(first.lines[2], "labels"));
}

TEST_F(DriverTest, AScriptedGameMergesAndQuits) {
  std::string board = "2,2,4,8,16,32,64,128";
  // Slots count up a column of eight, so i / 8 is the column and i % 8 the row. Slot 8 gets 4 and
  // slot 9 gets 8; side by side or one above the other, these tiles always differ.
  for (int i = 8; i < 40; ++i) board += (i / 8 + i % 8) % 2 ? ",4" : ",8";
  DriverRun run = Drive(
      "pref isStartTutorial int 1\n"
      "pref isStartFromZero int 1\n"
      "pref minValueOfPowerCount int 1\n"
      "pref maxvalueOfPowerCount int 7\n"
      "pref isSoundEnabled int 1\n"
      "pref saveTileNumbers text " + board + "\n"
      "pref currentGameScore text 10\n"
      "frames 60\n"
      "click Canvas/MainMenuPanel/PlayGame\n"
      "frames 20\n"
      "drag 0 1 2 3\n"
      "state\n"
      "seconds 1.5\n"
      "state\n"
      "events\n"
      "quit\n"
      "frames 1\n");
  ASSERT_EQ(run.status, 0);
  // The script has 17 commands. The last comes after quit and gets no answer, which leaves 16.
  ASSERT_EQ(run.lines.size(), 16u) << "nothing is read after quit";
  // The state is asked right after the drag, while the four tiles are still held in the chain; 1.5
  // seconds later the chain is empty.
  EXPECT_EQ(Field(run.lines[11], "chain"), "[0,1,2,3]");
  EXPECT_EQ(Field(run.lines[13], "chain"), "[]");
  // The saved score of 10 plus the chain 2 + 2 + 4 + 8 = 16 makes 26.
  EXPECT_EQ(Field(run.lines[13], "totalSumCount"), "\"26\"");
  EXPECT_EQ(Field(run.lines[13], "score"), "\"26\"");
  std::string values = Field(run.lines[13], "values");
  // The chain leaves one 16 in slot 0, and the old 16, 32, 64 and 128 move down behind it. The
  // values after these five are not checked.
  EXPECT_EQ(values.rfind("[\"16\",\"16\",\"32\",\"64\",\"128\",", 0), 0u) << values;
  std::string sounds = Field(run.lines[14], "sounds");
  EXPECT_NE(sounds.find("\"PanelShow\""), std::string::npos) << sounds;
  EXPECT_NE(sounds.find("\"Swipe\""), std::string::npos) << sounds;
}

TEST_F(DriverTest, MalformedCommandsAreAnsweredAndTheDriverGoesOn) {
  // All lines but the last are wrong in some way: a missing, negative, extra or unreadable
  // argument, an unknown name or type, or a number too large for 32 bits. Slots run from 0 to 39,
  // so 40 is just past the end. The blank line is answered as well.
  DriverRun run = Drive(
      "hello\n"
      "frames\n"
      "frames -3\n"
      "frames 1 2\n"
      "seconds abc\n"
      "tile 40\n"
      "drag 1 x\n"
      "down 5\n"
      "click NoSuch/Button\n"
      "call GridHolder\n"
      "call Nobody.Thing\n"
      "pref k float 1\n"
      "pref k int 99999999999\n"
      "network maybe\n"
      "\n"
      "frames 2\n");
  ASSERT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 16u);
  for (std::size_t i = 0; i + 1 < run.lines.size(); ++i) {
    EXPECT_EQ(run.lines[i].rfind("{\"ok\":false,\"error\":\"", 0), 0u) << run.lines[i];
  }
  // Two frames at 60 a second are 0.0333333 seconds. The count of 2 also shows that the refused
  // frames commands above did not move the clock.
  EXPECT_EQ(run.lines.back(), "{\"ok\":true,\"frame\":2,\"time\":0.0333333}");
}

TEST_F(DriverTest, ADamagedSaveFileIsKeptAsideAndTheGameStartsAfresh) {
  fs::create_directories(dir_ / "data");
  // The bytes stand where the store is expected, before the binary first opens it.
  std::ofstream(dir_ / "data" / "prefs.db") << "this is not a database, just damaged bytes";
  DriverRun run = Drive("prefs\nframes 1\nprefs\n");
  ASSERT_EQ(run.status, 0);
  // Before the first frame the replacement store is empty; the frame after it writes the keys of a
  // new game.
  EXPECT_EQ(run.lines[0], "{\"ok\":true,\"prefs\":[]}");
  EXPECT_NE(run.lines[2].find("gameCoinsCount"), std::string::npos) << "a new game was seeded";
  EXPECT_NE(run.log.find("[error]"), std::string::npos) << run.log;
  int asides = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    std::string name = entry.path().filename().string();
    // Only the start of the name is compared, so whatever follows "damaged" may vary. The content
    // must match byte for byte, which shows that the old file was set aside unaltered.
    if (name.rfind("prefs.db.damaged", 0) == 0) {
      ++asides;
      std::ifstream kept(entry.path());
      std::string content((std::istreambuf_iterator<char>(kept)), {});
      EXPECT_EQ(content, "this is not a database, just damaged bytes");
    }
  }
  EXPECT_EQ(asides, 1);
}

// A second driver on a directory in use changes nothing: every command is refused, status 1.
TEST_F(DriverTest, ASecondDriverOnTheSameDataDirectoryRefusesEveryCommand) {
  // The test itself holds the lock until it returns, so the process started by Drive finds the
  // directory taken.
  const backends::DataDirectoryLock first(dir_ / "data");
  // Without this check, answers that refuse could not be put down to this lock.
  ASSERT_EQ(first.GetState(), backends::DataDirectoryLock::State::Held);
  DriverRun run = Drive("prefs\npref gameCoinsCount int 5\nframes 1\nquit\nframes 2\n");
  EXPECT_EQ(run.status, 1);
  // Of five commands four are answered: quit is refused like the others but still ends the
  // reading.
  ASSERT_EQ(run.lines.size(), 4u) << "nothing after quit";
  for (const std::string& line : run.lines) EXPECT_EQ(line, "{\"ok\":false,\"error\":\"data directory in use\"}");
  EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.db")) << "the store was never opened";
}

// Bytes that are not UTF-8 come back as U+FFFD, in keys and values alike, so every answer parses.
TEST_F(DriverTest, EveryAnswerIsValidJsonWhateverBytesTheTextsHold) {
  // The first \xc3 lacks its second byte, \xff and \xfe never occur in UTF-8, and \xe2\x82 is a
  // three-byte character cut short. The last pair, \xc3\xa9, is a valid é and must come through
  // unchanged.
  DriverRun run = Drive(
      "pref caf\xc3 text ok\xff\xfe and \xe2\x82 end \xc3\xa9\n"
      "pref good text \x01\\\"quoted\"\n"
      "prefs\n"
      "click \xf0\x9f\n"
      "quit\n");
  ASSERT_EQ(run.status, 0) << run.log;
  ASSERT_EQ(run.lines.size(), 5u);
  for (const std::string& line : run.lines) {
    EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  }
  const nlohmann::json prefs = nlohmann::json::parse(run.lines[2]);
  // No frame has run, so no new game has added keys and only the two set here are listed.
  ASSERT_EQ(prefs["prefs"].size(), 2u) << run.lines[2];
  std::map<std::string, std::string> values;
  for (const auto& entry : prefs["prefs"]) values[entry["key"]] = entry["value"];
  // \xff and \xfe become one U+FFFD each, while the two bytes of the cut-off character become a
  // single one.
  EXPECT_EQ(values["caf\uFFFD"], "ok\uFFFD\uFFFD and \uFFFD end \u00e9") << run.lines[2];
  // A control byte, a backslash and quotes all need escaping in JSON; parsing the answer must give
  // back exactly what was set.
  EXPECT_EQ(values["good"], "\x01\\\"quoted\"");
  EXPECT_EQ(nlohmann::json::parse(run.lines[3])["error"], "no object '\uFFFD'");
}

// The scripted network through the driver: the script decides, the log shows every event.
TEST_F(DriverTest, AdsCommandsDecideEveryOutcomeOfTheScriptedNetwork) {
  DriverRun run = Drive(
      "pref isStartTutorial int 1\n"
      "frames 40\n"
      "ads fill interstitial card A\n"
      "ads fail rewarded \"No fill\"\n"
      "frames 1\n"
      "events\n"
      "call AdsManager.ShowInterstitialAd\n"
      "ads paid 1500 USD\n"
      "ads close\n"
      "frames 1\n"
      "events\n"
      "ads close\n"
      "ads fill app-open\n"
      "ads fill app-open\n"
      "ads fill app-open\n"
      "ads state\n"
      "quit\n");
  ASSERT_EQ(run.status, 0) << run.log;
  ASSERT_EQ(run.lines.size(), 17u);
  auto loaded = nlohmann::json::parse(run.lines[5]);
  std::vector<std::string> messages;
  for (const auto& line : loaded["log"]) messages.push_back(line["message"]);
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Interstitial ad loaded with response : card A"), messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Rewarded ad failed to load an ad with error : No fill"), messages.end());
  // The first events answer reaches back to the start of the run. The second begins with the
  // showing of the ad, so events hands out only what has happened since it was last asked.
  EXPECT_EQ(loaded["ads"][0], "initialize");

  auto shown = nlohmann::json::parse(run.lines[10]);
  messages.clear();
  for (const auto& line : shown["log"]) messages.push_back(line["message"]);
  // The opening, the payment and the closing must come first and in this order; what the reload
  // logs afterwards is not compared.
  EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 3),
            (std::vector<std::string>{"Interstitial ad full screen content opened.", "Interstitial ad paid 1500 USD.",
                                      "Interstitial ad full screen content closed."}));
  EXPECT_EQ(shown["ads"][0], "show interstitial");
  // The ad was already closed by the earlier "ads close", so this second one has nothing to act
  // on.
  EXPECT_EQ(run.lines[11], R"({"ok":false,"error":"no full-screen ad is on screen"})");
  // The first two fills use up the two waiting loads, so the third is refused.
  EXPECT_EQ(Field(run.lines[14], "ok"), "false") << "two app-open loads waited";
  auto state = nlohmann::json::parse(run.lines[15]);
  EXPECT_EQ(state["network"], "scripted");
  // One waiting load was used up by "card A", and closing the ad asked for a new one.
  EXPECT_EQ(state["pending"]["interstitial"], 2) << "one left from the start, one reload";
  EXPECT_EQ(state["showing"], nullptr);
}

// The house network serves cards the player closes like any panel.
TEST_F(DriverTest, TheHouseNetworkServesCardsDrawnInTheScene) {
  DriverRun run = Drive(
      "pref isStartTutorial int 1\n"
      "seconds 1.2\n"
      "ads state\n"
      "call AdsManager.ShowInterstitialAd\n"
      "frames 1\n"
      "tree\n"
      "click HouseAdCard/CloseBtn\n"
      "frames 2\n"
      "events\n"
      "ads failure load\n"
      "ads close\n"
      "quit\n",
      "--ads house");
  ASSERT_EQ(run.status, 0) << run.log;
  ASSERT_EQ(run.lines.size(), 12u);
  auto state = nlohmann::json::parse(run.lines[2]);
  EXPECT_EQ(state["network"], "house");
  EXPECT_TRUE(state["interstitialLoaded"]);
  EXPECT_TRUE(state["rewardedLoaded"]);
  std::vector<std::string> visible;
  const auto tree = nlohmann::json::parse(run.lines[5]);
  for (const auto& object : tree["objects"]) {
    // The tree marks each object as visible or not, so being listed is not enough to count as
    // drawn.
    if (object["visible"].get<bool>()) visible.push_back(object["path"].get<std::string>());
  }
  // The script then clicks this same path, so the ad is closed through its button and not by an
  // "ads" command.
  EXPECT_NE(std::find(visible.begin(), visible.end(), "HouseAdCard/CloseBtn"), visible.end());
  EXPECT_NE(std::find(visible.begin(), visible.end(), "HouseBanner"), visible.end());
  EXPECT_EQ(Field(run.lines[6], "ok"), "true");
  EXPECT_NE(run.lines[8].find("Interstitial ad full screen content closed."), std::string::npos) << run.lines[8];
  // The house network accepts a failure setting but not "ads close", which belongs to the scripted
  // network.
  EXPECT_EQ(Field(run.lines[9], "ok"), "true");
  EXPECT_EQ(Field(run.lines[10], "ok"), "false") << "house ads take no scripted outcomes";
}

TEST_F(DriverTest, WithAdsOffThereIsNoAdController) {
  DriverRun run = Drive("frames 60\nads state\nads close\nquit\n", "--ads off");
  ASSERT_EQ(run.status, 0) << run.log;
  ASSERT_EQ(run.lines.size(), 4u);
  auto state = nlohmann::json::parse(run.lines[1]);
  EXPECT_EQ(state["network"], "off");
  EXPECT_EQ(state["interstitialDelayTimer"], nullptr);
  // The delimiter x is needed because the text itself contains )" and would end a plain raw string
  // there.
  EXPECT_EQ(run.lines[2], R"x({"ok":false,"error":"ads are off (--ads off)"})x");
}

}  // namespace

// A screenshot is a regular file written whole, or an honest error: never "ok" on a failed
// write, never a driver blocked on a FIFO, never picture bytes in the answer stream.
TEST_F(DriverTest, ScreenshotsGoOnlyToRegularFilesAndSayWhenTheyFail) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directories(dir_ / "folder");
  // The disk holds 64 KiB, less than the picture of the menu, so writing to it runs out of room
  // midway. Where it cannot be mounted, the checks that need it are left out and the rest still
  // run.
  tarnvelt::test::SmallDisk disk(64 * 1024);
  const bool small = disk.Mounted();
  const fs::path onFullDisk = disk.Path() / "shot.png";
  // An older picture under the same name shows whether a failed write destroys what was there.
  if (small) std::ofstream(onFullDisk) << "the picture from before";

  // /dev/full refuses writes as if the disk were full, opening a FIFO without a reader would
  // block, and /dev/stdout leads into the pipe that carries the answers.
  std::vector<std::string> targets = {"/dev/full", fifo.string(), "/dev/stdout", "/proc/self/mem",
                                      (dir_ / "folder").string()};
  if (small) targets.push_back(onFullDisk.string());
  std::string script = "frames 60\n";  // the menu: a picture larger than the small disk
  for (const std::string& target : targets) script += "screenshot " + target + "\n";
  // A good target comes last, to show that the driver still works after the failures.
  script += "screenshot " + (dir_ / "fine.png").string() + "\nquit\n";
  DriverRun run = Drive(script);
  ASSERT_EQ(run.status, 0) << run.log;
  // The three extra answers belong to frames, the good screenshot and quit.
  ASSERT_EQ(run.lines.size(), targets.size() + 3);
  for (const std::string& line : run.lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line.substr(0, 80);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // Index 0 answers the frames command, so target i is answered at i + 1.
    const nlohmann::json answer = nlohmann::json::parse(run.lines[i + 1]);
    EXPECT_EQ(answer["ok"], false) << targets[i];
    EXPECT_NE(answer.value("error", "").find(targets[i]), std::string::npos) << answer;
  }
  EXPECT_EQ(nlohmann::json::parse(run.lines[targets.size() + 1])["ok"], true);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "fine.png"));
  if (small) {
    std::ifstream before(onFullDisk);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "the picture from before");
    for (const auto& entry : fs::directory_iterator(disk.Path())) {
      // A leftover would carry the target's name behind a dot, so the folder is searched for that
      // prefix.
      EXPECT_EQ(entry.path().filename().string().rfind(".shot.png", 0), std::string::npos) << "a temporary file left";
    }
  }
}

TEST_F(DriverTest, ScreenshotWritesThePngOfTheCurrentFrame) {
  const fs::path shot = dir_ / "shot.png";
  DriverRun run = Drive("frames 30\nscreenshot " + shot.string() + "\nscreenshot " + (dir_ / "no/such/folder.png").string() +
                        "\nquit\n");
  ASSERT_EQ(run.status, 0) << run.log;
  ASSERT_EQ(run.lines.size(), 4u);
  // 30 frames at 60 a second are 0.5 seconds; taking the picture does not advance the clock.
  EXPECT_EQ(run.lines[1], "{\"ok\":true,\"frame\":30,\"time\":0.5}") << run.log;
  EXPECT_EQ(run.lines[2].rfind("{\"ok\":false,\"error\":\"could not write", 0), 0u) << run.lines[2];
  std::ifstream file(shot, std::ios::binary);
  // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
  // each for width and height.
  std::string head(24, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  ASSERT_TRUE(file) << "no picture at " << shot;
  EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The header chunk: width and height, big-endian, the logical screen's.
  EXPECT_EQ(head.substr(16, 8), std::string("\0\0\x04\x38\0\0\x07\x80", 8));
}

/*
 * Records game sessions and replays them, expecting the same end. Sessions come from the headless
 * binary, from a window driven inside the test, and from the program's own window. A recording is
 * text with one JSON value per line: a header with the seed and the stored keys, one line per
 * frame, and an end line that sums up the session. The tests therefore count frames by counting
 * lines, and a complete recording of n frames has n + 2. Replay calls the player in-process:
 * status 0 means a match or a recording without an end, 1 a difference or a refusal.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_version.hpp"
#include "app/replay_player.hpp"
#include "app/session_recorder.hpp"
#include "backends/sdl/desktop_front_end.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "board/app_constant.hpp"
#include "scene/game_play_scene.hpp"
#include "support/game_harness.hpp"

namespace {

namespace fs = std::filesystem;
using tarnvelt::test::GameHarness;

// 2 2 4 8 up the first column: a chain from slot 0 to slot 3 merges into 16.
std::vector<engine::BigInteger> ChainBoard() {
  std::vector<engine::BigInteger> values;
  const int first[] = {2, 2, 4, 8, 16, 32, 64, 128};
  for (int v : first) values.push_back(engine::BigInteger(v));
  // The remaining columns alternate 4 and 8, so tiles that touch side by side or one above the
  // other differ. The headless test below writes the same board as text.
  for (int i = 8; i < 40; ++i) values.push_back(engine::BigInteger((i / 8 + i % 8) % 2 ? 4 : 8));
  return values;
}

struct Played {
  int status = -1;
  std::string out;
  std::string err;
};

// With the default screen the replay runs headless; a test passes a presenter and a pacing
// callback to watch it in a window.
Played Replay(const fs::path& file, const tarnvelt::ReplayScreen& screen = {}) {
  std::ostringstream out, err;
  Played played;
  played.status = tarnvelt::RunReplay(file.string(), screen, out, err);
  played.out = out.str();
  played.err = err.str();
  return played;
}

// Reads the file afresh on each call, so it can also count the lines of a recording that is still
// being written. A file that cannot be opened gives no lines.
std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Returns what the command prints on standard output and waits for it to end. The status is
// optional and becomes -1 when the shell did not exit normally.
std::string Shell(const std::string& command, int* status = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  const int raw = pipe ? pclose(pipe) : -1;
  if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

class ReplayTest : public ::testing::Test {
 protected:
  // The process id and the test's name give each test a directory of its own, so recordings of
  // tests running side by side do not meet.
  ReplayTest()
      : dir_(fs::temp_directory_path() / ("tarnvelt-replay-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ReplayTest() override { fs::remove_all(dir_); }

  // The binary, headless, on a driver script.
  int Drive(const std::string& script, const std::string& arguments) {
    const char* binary = std::getenv("TARNVELT_BINARY");
    // Marks the test as failed but goes on, since a function that returns a value cannot use the
    // ASSERT macros.
    if (!binary) ADD_FAILURE() << "TARNVELT_BINARY is not set (run the tests through ctest)";
    std::ofstream(dir_ / "script.txt") << script;
    int status = -1;
    Shell(std::string("'") + (binary ? binary : "tarnvelt") + "' --headless --data-dir '" + (dir_ / "data").string() +
              "' " + arguments + " < '" + (dir_ / "script.txt").string() + "' > /dev/null 2>&1",
          &status);
    return status;
  }

  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // when this returns.
  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

  fs::path dir_;
};

TEST_F(ReplayTest, AHeadlessSessionReplaysToTheSameEnd) {
  std::string board = "2,2,4,8,16,32,64,128";
  for (int i = 8; i < 40; ++i) board += (i / 8 + i % 8) % 2 ? ",4" : ",8";
  const fs::path file = dir_ / "session.tvr";
  // The script mixes the kinds of input a session can hold: clicks, drags, raw pointer moves,
  // time, the network, a pause, stored keys and a direct call. A kind the recording lost could
  // change the end of the replay.
  ASSERT_EQ(Drive("pref isStartTutorial int 1\n"
                  "pref isStartFromZero int 1\n"
                  "pref minValueOfPowerCount int 1\n"
                  "pref maxvalueOfPowerCount int 7\n"
                  "pref saveTileNumbers text " + board + "\n"
                  "pref currentGameScore text 10\n"
                  "frames 60\n"
                  "click Canvas/MainMenuPanel/PlayGame\n"
                  "frames 20\n"
                  "drag 0 1 2 3\n"
                  "seconds 1.5\n"
                  "network off\n"
                  "pause\nframes 3\nresume\n"
                  "pref gameCoinsCount int 777\n"
                  "call GridHolder.SaveData\n"
                  "down 10 10\nmove 20 20\nup\n"
                  "drag 8 9\n"
                  "frames 30\n"
                  "quit\n",
                  "--seed 11 --record '" + file.string() + "'"),
            0);
  const std::vector<std::string> lines = Lines(file);
  // The frames commands and the 1.5 seconds make about 200 frames at 60 a second, so 100 lines is
  // a loose lower bound that shows the frames were written.
  ASSERT_GT(lines.size(), 100u);
  EXPECT_EQ(lines.front().rfind("{\"tarnvelt-replay\":1,\"game\":\"" + std::string(tarnvelt::GameVersion()) +
                                    "\",\"seed\":11,",
                                0),
            0u)
      << lines.front();
  // The replay is given only this file and no data directory, so the board it starts from has to
  // be in the header.
  EXPECT_NE(lines.front().find("\"key\":\"saveTileNumbers\""), std::string::npos) << "the store at start";
  EXPECT_EQ(lines.back().rfind("{\"end\":", 0), 0u) << lines.back();
  // The coins are set in the middle of the session, so 777 in the end line shows that the summary
  // is taken at the end and not at the start.
  EXPECT_NE(lines.back().find("\"coins\":777"), std::string::npos) << lines.back();

  Played played = Replay(file);
  EXPECT_EQ(played.status, 0) << played.err << played.out;
  // The saved 10 plus the merged chain 2 + 2 + 4 + 8 gives 26.
  EXPECT_NE(played.out.find("\nscore 26\n"), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("\nmatch: "), std::string::npos) << played.out;

  // The same recording without the press that started the chain no longer ends where the
  // session did.
  std::ofstream changed(dir_ / "changed.tvr");
  bool dropped = false;
  for (const std::string& line : lines) {
    // Only the first "down" is replaced, by a frame that has time but no input. The number of
    // frames stays the same, so the missing press is what makes the end differ.
    const bool press = !dropped && line.find("[\"down\"") != std::string::npos;
    dropped = dropped || press;
    changed << (press ? "{\"dt\":10000}" : line) << '\n';
  }
  // Closing writes out what the stream still buffers, before Replay opens the file.
  changed.close();
  Played different = Replay(dir_ / "changed.tvr");
  EXPECT_EQ(different.status, 1);
  EXPECT_NE(different.out.find("differs from the recording: board"), std::string::npos) << different.out;
}

// A game played in a window (SDL's dummy video driver, the mouse driven from another thread
// at whatever pace the frames happen to run) comes out the same headless and in a window.
TEST_F(ReplayTest, AWindowedSessionReplaysToTheSameEndHeadlessAndInAWindow) {
  // SDL reads these variables when it starts up, so they are set before the window is opened.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<engine::Vec2> tiles;
  {
    // This first game runs only to learn where the tiles of slots 0 to 3 come to rest, and is gone
    // before the recorded one starts. The positions are in logical screen units.
    GameHarness layout;
    layout.SetNormalPlay();
    layout.SaveGame(ChainBoard(), "10");
    layout.Start();
    layout.Step(60);  // the tiles have dropped into place
    for (int slot = 0; slot < 4; ++slot) tiles.push_back(layout.TilePosition(slot));
  }
  engine::MemoryPreferenceStore prefs;
  GameHarness game(prefs);  // fresh run-time flags and the same game in the window's store
  // This harness is never started. It only prepares the flags and writes the saved game into
  // prefs, which the window's world then loads.
  game.SetNormalPlay();
  game.SaveGame(ChainBoard(), "10");

  const fs::path file = dir_ / "window.tvr";
  std::string error;
  std::unique_ptr<tarnvelt::SessionRecorder> recorder = tarnvelt::SessionRecorder::Create(file.string(), error);
  ASSERT_TRUE(recorder) << error;
  // The window is 540 × 960: half the logical screen.
  // Each event waits for frames to pass, counted by the recording's lines, so a slow machine
  // changes the pace but not the gesture.
  auto framesRecorded = [&file] { return Lines(file).size(); };
  // One deadline covers all the waits. Once it has passed they return at once, so the player
  // thread still gets to its end and the join below cannot hang.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // Waits until the recording has grown by this many lines: called at 21 lines with 4, it returns
  // at 25.
  auto waitFrames = [&](std::size_t frames) {
    const std::size_t until = framesRecorded() + frames;
    while (framesRecorded() < until && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  };
  std::thread player([&] {
    // Lines appear only once the window's loop is running, so no event is pushed before SDL is up
    // to receive it.
    waitFrames(20);
    auto push = [&](Uint32 type, engine::Vec2 logical) {
      SDL_Event event{};
      event.type = type;
      // Halves logical units to window pixels: Play at 540, 1290 is pressed at 270, 645.
      const int x = static_cast<int>(logical.x / 2), y = static_cast<int>(logical.y / 2);
      if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
      } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
      }
      SDL_PushEvent(&event);
      // The wait keeps a press, the moves and the release in separate frames, so the game sees the
      // pointer at each tile on its way.
      waitFrames(4);
    };
    // Past the loading cover, Play on the main menu, then the chain.
    waitFrames(80);
    const engine::Vec2 play{540.0f, 1290.0f};
    push(SDL_MOUSEBUTTONDOWN, play);
    push(SDL_MOUSEBUTTONUP, play);
    waitFrames(20);
    push(SDL_MOUSEBUTTONDOWN, tiles[0]);
    for (std::size_t i = 1; i < tiles.size(); ++i) push(SDL_MOUSEMOTION, tiles[i]);
    push(SDL_MOUSEBUTTONUP, tiles.back());
    // Gives the merge time to finish before the window closes, as the end line is expected to hold
    // the new score.
    waitFrames(90);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  {
    // As the game wires a recorded window (--record without --headless).
    std::unique_ptr<backends::DesktopFrontEnd> frontEnd = backends::DesktopFrontEnd::Open(error);
    ASSERT_TRUE(frontEnd) << error;
    // The same 5 goes to Begin below: the header must name the seed the session really ran with,
    // or a replay would draw other random numbers. It is set before the world exists.
    engine::Random::SetGlobalSeed(5);
    engine::World world(frontEnd->Services(prefs));
    tarnvelt::RegisterGamePlayScene(world);
    // Begin comes before the scene is loaded, so the header holds the stored keys as they were
    // before the game could change them.
    recorder->Begin(5, "window", prefs, frontEnd->NetworkReachable(), tarnvelt::AdNetworkChoice::Off);
    // The recorder listens before the scene loads and the loop runs, so it misses no frame or
    // input.
    frontEnd->Listen(recorder.get());
    world.LoadSceneNow(tarnvelt::kGamePlayScene);
    frontEnd->Run(world, 900);  // a bound, should the events never arrive
    // The summary reads the live world, so it is taken before this block ends and destroys it.
    recorder->End(tarnvelt::SummarizeSession(world, prefs));
  }
  // The thread uses local variables of this test by reference and must be done before they go
  // away.
  player.join();
  // Lets go of the recorder before the file is read and replayed.
  recorder.reset();
  const std::vector<std::string> lines = Lines(file);
  ASSERT_GT(lines.size(), 2u);
  EXPECT_NE(lines.front().find("\"frontEnd\":\"window\""), std::string::npos) << lines.front();
  EXPECT_NE(lines.back().find("\"score\":\"26\""), std::string::npos) << "the chain merged: " << lines.back();

  Played headless = Replay(file);
  EXPECT_EQ(headless.status, 0) << headless.err << headless.out;
  EXPECT_NE(headless.out.find("\nmatch: "), std::string::npos) << headless.out;
  std::unique_ptr<backends::DesktopFrontEnd> screen = backends::DesktopFrontEnd::Open(error);
  ASSERT_TRUE(screen) << error;
  int paced = 0;
  // The same recording is now drawn through the window's presenter, and the callback counts the
  // frames as it paces them.
  Played windowed = Replay(file, {&screen->Presenter(), [&](engine::Ticks frameTime) {
                                    ++paced;
                                    return screen->Watch(frameTime);
                                  }});
  // The header and the end line are not frames, hence the 2.
  EXPECT_EQ(paced + 2, static_cast<int>(lines.size())) << "every frame is paced";
  EXPECT_EQ(windowed.status, 0) << windowed.err << windowed.out;
  EXPECT_NE(windowed.out.find("\nmatch: "), std::string::npos) << windowed.out;
}

// The program's own wiring: a window recorded for two seconds (its house ads loaded), replayed
// by the program.
TEST_F(ReplayTest, TheProgramRecordsItsWindowAndReplaysIt) {
  const char* binary = std::getenv("TARNVELT_BINARY");
  ASSERT_NE(binary, nullptr);
  const fs::path file = dir_ / "program.tvr";
  int status = -1;
  // No seed is given on this command line, so the replay depends on the one the program wrote into
  // the header.
  Shell("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TARNVELT_FRAMES=120 '" + std::string(binary) + "' --data-dir '" +
            (dir_ / "data").string() + "' --record '" + file.string() + "' > /dev/null 2>&1",
        &status);
  ASSERT_EQ(status, 0);
  const std::vector<std::string> lines = Lines(file);
  // 120 frames, the header and the end line make 122.
  ASSERT_EQ(lines.size(), 122u);
  EXPECT_NE(lines.front().find("\"frontEnd\":\"window\",\"network\":"), std::string::npos) << lines.front();
  EXPECT_NE(lines.front().find("\"ads\":\"house\""), std::string::npos) << lines.front();
  EXPECT_NE(lines.back().find("\"frames\":120"), std::string::npos) << lines.back();
  const std::string out = Shell("'" + std::string(binary) + "' --replay '" + file.string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\nmatch: "), std::string::npos) << out;
}

// A killed session keeps every frame written before the kill; its replay has no end to check.
TEST_F(ReplayTest, AKilledSessionKeepsItsFramesSoFar) {
  const char* binary = std::getenv("TARNVELT_BINARY");
  ASSERT_NE(binary, nullptr);
  const fs::path file = dir_ / "killed.tvr";
  // The game is killed once it has answered both commands, its input still open.
  const fs::path in = dir_ / "in", out = dir_ / "out";
  // The shell holds the FIFO open for writing as descriptor 3, so the game does not meet the end
  // of its input, which would make it quit in good order. It then polls for the two answers, up to
  // 1200 times 0.05 seconds, which is a minute, and only then kills the game. The wait makes sure
  // the process is gone before the recording is read.
  Shell("mkfifo '" + in.string() + "' && { '" + std::string(binary) + "' --headless --seed 3 --data-dir '" +
            (dir_ / "data").string() + "' --record '" + file.string() + "' < '" + in.string() + "' > '" +
            out.string() + "' 2>/dev/null & game=$!; exec 3> '" + in.string() +
            "'; printf 'frames 45\\nstate\\n' >&3; for i in $(seq 1200); do [ \"$(wc -l < '" + out.string() +
            "')\" -ge 2 ] && break; sleep 0.05; done; kill -KILL $game; wait $game; exec 3>&-; }");
  const std::vector<std::string> lines = Lines(file);
  // The header and 45 frames make 46 lines. The state command only asks a question and adds none,
  // and the kill left no time for an end line.
  ASSERT_EQ(lines.size(), 46u);
  // The last frame line is whole, not cut off in the middle.
  EXPECT_EQ(lines.back(), "{\"dt\":10000}");
  Played played = Replay(file);
  // Nothing can be compared without an end, so the replay counts as a success and says that the
  // end is missing.
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find("\nframes 45\n"), std::string::npos) << played.out;
  EXPECT_NE(played.out.find("has no end"), std::string::npos) << played.out;
}

TEST_F(ReplayTest, RecordingsThatCannotBeReplayedAreRefusedWithTheReason) {
  const std::string version(tarnvelt::GameVersion());
  // A sound header, so that the cases built on it fail only through the frame lines behind it.
  const std::string header = "{\"tarnvelt-replay\":1,\"game\":\"" + version + "\",\"seed\":1,\"prefs\":[]}\n";
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"", "is empty"},
      {"hello\n", "not a Tarnvelt recording"},
      {"{\"tarnvelt-replay\":2,\"game\":\"" + version + "\",\"seed\":1,\"prefs\":[]}\n{\"dt\":1}\n",
       "the recording is in format 2; this build reads format 1 and older"},
      {"{\"tarnvelt-replay\":1,\"game\":\"0.0.1\",\"seed\":1,\"prefs\":[]}\n", "made by Tarnvelt 0.0.1; this is " + version},
      {"{\"tarnvelt-replay\":1,\"game\":\"" + version + "\",\"prefs\":[]}\n", "header is damaged"},
      {"{\"tarnvelt-replay\":1,\"game\":\"" + version + "\",\"seed\":1,\"prefs\":[{\"key\":\"a\",\"type\":\"int\",\"value\":\"x\"}]}\n",
       "stored keys in its header are damaged"},
      {"{\"tarnvelt-replay\":1,\"game\":\"" + version + "\",\"seed\":1,\"ads\":\"cable\",\"prefs\":[]}\n",
       "an ad network this build does not know: cable"},
      {header + "{\"dt\":10000}\nnot json\n{\"dt\":10000}\n", "line 3 of"},
      {header + "{\"dt\":-5}\n{\"dt\":10000}\n", "line 2 of"},
      {header + "{\"dt\":10000,\"in\":[[\"teleport\",1,2]]}\n", "frame 1 holds an input this build does not know: [\"teleport\",1,2]"},
      {header + "{\"dt\":10000,\"in\":[[\"down\",\"x\",2]]}\n", "frame 1 holds an input"},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, as opening it for writing empties it first.
    WriteFile("bad.tvr", c.text);
    Played played = Replay(dir_ / "bad.tvr");
    EXPECT_EQ(played.status, 1) << c.text;
    EXPECT_NE(played.err.find(c.says), std::string::npos) << played.err;
    // The reason goes to the error stream alone; a refused recording must not print any results.
    EXPECT_EQ(played.out, "") << c.text;
  }
  // A file that does not exist gets the same status as a damaged one, but its own message.
  Played missing = Replay(dir_ / "no-such.tvr");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

}  // namespace

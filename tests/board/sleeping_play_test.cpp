#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/big_integer.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "screens/ui_manager.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using test::GameHarness;

// Plays a script on a fresh game, either running every frame or sleeping through the frames
// in which the world has nothing to do, as the desktop loop does; notes what is heard and
// felt, frame by frame, and what the board shows.
class ScriptedGame {
 public:
  explicit ScriptedGame(bool sleep) : sleep_(sleep) {
    game_.SaveGame(test::ColumnsBoard({{2, 2, 4, 8, 16, 32, 64, 128}, {2, 4, 4, 8, 16, 2, 4, 8}}), "40");
    game_.SetNormalPlay();
    game_.Start();
    game_.EnterGame();
    Note();
  }

  // `frames` frames of the script.
  void Wait(std::int64_t frames) {
    engine::World& world = game_.World();
    while (frames > 0) {
      if (sleep_) {
        const std::int64_t skip = std::min(world.QuietFrames(engine::kTicksPerFrame60), frames);
        world.SkipFrames(skip, engine::kTicksPerFrame60);
        frames -= skip;
        if (frames == 0) break;
      }
      game_.Step();
      --frames;
      ++ran_;
      Note();
    }
  }
  void Drag(const std::vector<int>& slots) {
    game_.Drag(slots);
    Note();
  }
  void Tap(int slot) {
    game_.Tap(slot);
    Note();
  }

  std::vector<std::string> Trace() {
    std::vector<std::string> trace = trace_;
    std::string board;
    for (const engine::BigInteger& value : game_.Values()) board += engine::ToDecimal(value) + " ";
    trace.push_back("board " + board);
    trace.push_back("end @" + std::to_string(game_.World().FrameCount()) + "/" + std::to_string(game_.World().Now()));
    return trace;
  }
  int FramesRun() const { return ran_; }

 private:
  void Note() {
    const std::string at = " @" + std::to_string(game_.World().FrameCount());
    for (const std::string& sound : game_.TakeSounds()) trace_.push_back("sound " + sound + at);
    for (engine::HapticKind kind : game_.TakeHaptics()) trace_.push_back("haptic " + std::to_string(static_cast<int>(kind)) + at);
    const bool adDue = UiManager::uiManager && UiManager::uiManager->isAdLoad;
    if (adDue != adDue_) trace_.push_back(std::string(adDue ? "interstitial due" : "interstitial not due") + at);
    adDue_ = adDue;
  }

  GameHarness game_;
  bool sleep_;
  int ran_ = 0;
  bool adDue_ = false;
  std::vector<std::string> trace_;
};

struct Played {
  std::vector<std::string> trace;
  int framesRun = 0;
};

// One game at a time: the game keeps its singletons in static storage.
Played Play(bool sleep) {
  ScriptedGame game(sleep);
  game.Wait(120);
  game.Drag({0, 1, 2});
  game.Wait(300);
  game.Tap(9);
  game.Wait(240);
  game.Drag({8, 9});
  game.Wait(900);
  // Past the in-play interstitial's countdown of two minutes.
  game.Wait(7200);
  return {game.Trace(), game.FramesRun()};
}

TEST(SleepingPlayTest, ASleepingLoopPlaysTheGameFrameForFrameLikeOneThatRunsEveryFrame) {
  const Played stepped = Play(false);
  const Played slept = Play(true);
  EXPECT_EQ(slept.trace, stepped.trace);
  EXPECT_GT(std::count_if(stepped.trace.begin(), stepped.trace.end(),
                          [](const std::string& line) { return line.starts_with("sound"); }),
            2)
      << "the script plays moves";
  EXPECT_NE(std::find_if(stepped.trace.begin(), stepped.trace.end(),
                         [](const std::string& line) { return line.starts_with("interstitial due"); }),
            stepped.trace.end());
  EXPECT_LT(slept.framesRun, stepped.framesRun / 2) << "the still stretches were slept through";
}

}  // namespace
}  // namespace tarnvelt

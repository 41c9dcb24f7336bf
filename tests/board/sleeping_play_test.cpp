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

// Where a script begins: on the main menu once the loading cover has gone, or in the game.
enum class Opening { Menu, Game };

// Plays a script on a fresh game, either running every frame or sleeping through the frames
// in which the world has nothing to do, as the desktop loop does; notes what is heard and
// felt and which screens show, frame by frame, and what the board shows.
class ScriptedGame {
 public:
  ScriptedGame(bool sleep, Opening opening) : sleep_(sleep) {
    game_.SaveGame(test::ColumnsBoard({{2, 2, 4, 8, 16, 32, 64, 128}, {2, 4, 4, 8, 16, 2, 4, 8}}), "40");
    game_.SetNormalPlay();
    game_.Start();
    if (opening == Opening::Game) {
      game_.EnterGame();
    } else {
      game_.WaitForMenu();
    }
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
  // A button under the canvas, pressed between two frames as a click that wakes the loop.
  void Click(const std::string& path) {
    game_.Click(path);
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
    const std::string screens = ShownScreens();
    if (screens != screens_) trace_.push_back("screens" + screens + at);
    screens_ = screens;
  }
  std::string ShownScreens() {
    std::string shown;
    if (engine::GameObject* canvas = game_.World().Find("Canvas")) {
      for (const auto& screen : canvas->Children()) {
        if (screen->ActiveSelf()) shown += " " + screen->Name();
      }
    }
    return shown;
  }

  GameHarness game_;
  bool sleep_;
  int ran_ = 0;
  bool adDue_ = false;
  std::string screens_;
  std::vector<std::string> trace_;
};

struct Played {
  std::vector<std::string> trace;
  int framesRun = 0;
};

// One game at a time: the game keeps its singletons in static storage.
Played Play(bool sleep) {
  ScriptedGame game(sleep, Opening::Game);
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

// The menu and the panels of the front end, each left still for a while, then the game's
// pause and settings panels.
Played BrowsePanels(bool sleep) {
  ScriptedGame game(sleep, Opening::Menu);
  game.Wait(600);
  const std::vector<std::pair<std::string, std::string>> panels = {
      {"MainMenuPanel/SettingBtnOn", "SettingPanel/CloseBtn"},
      {"MainMenuPanel/PlayerProfileBtn", "PlayerProfile/CloseBtn"},
      {"MainMenuPanel/InAppStoreBtn", "InAppStorePanel/CloseShopBtn"},
      {"MainMenuPanel/DailyRewardBtn", "DailyBonusPanel/DailyRewardBtn"},
      {"MainMenuPanel/PlayGame", "GamePlayPanel/PauseBtn"},
      {"PausePanel/ResumeBtn", "GamePlayPanel/SettingBtn"},
      {"SettingPanel/CloseBtn", "GamePlayPanel/PauseBtn"},
  };
  for (const auto& [open, close] : panels) {
    game.Click(open);
    game.Wait(900);
    game.Click(close);
    game.Wait(900);
  }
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

TEST(SleepingPlayTest, StillMenusAndPanelsAreSleptThroughFrameForFrameLikeARunOfEveryFrame) {
  const Played stepped = BrowsePanels(false);
  const Played slept = BrowsePanels(true);
  EXPECT_EQ(slept.trace, stepped.trace);
  for (const char* screen : {"SettingPanel", "PlayerProfile ", "InAppStorePanel", "DailyBonusPanel", "PausePanel"}) {
    EXPECT_NE(std::find_if(stepped.trace.begin(), stepped.trace.end(),
                           [&](const std::string& line) { return line.find(screen) != std::string::npos; }),
              stepped.trace.end())
        << screen << " showed";
  }
  EXPECT_LT(slept.framesRun, stepped.framesRun / 4) << "the still screens were slept through";
}

}  // namespace
}  // namespace tarnvelt

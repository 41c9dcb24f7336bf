/*
 * Walks the game through its cover, menu, board and panels, checking what is visible, which
 * animator trigger came last, and how the AppConstant flags and stored preferences change. The
 * fixture holds one harness that its helpers act on, while tests that need several runs or a
 * restart build their own. Saves and preferences that a run should begin with are written before
 * Start; the usual path then waits for the menu and steps a frame before clicking. The AppConstant
 * flags are global rather than part of a harness. One test needs no game at all and calls the mail
 * escaping directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/animator.hpp"
#include "engine/audio_source.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"
#include "scene/block_colors.hpp"
#include "screens/setting_panel.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;
using test::GameHarness;

// No tile has an equal neighbour: columns 0, 2, 4 hold 2, 4, 2, … and columns 1, 3 hold
// 8, 16, 8, … from the bottom.
std::vector<BigInteger> DeadBoard() {
  std::vector<BigInteger> values;
  for (int c = 0; c < 5; ++c) {
    // Value r of column c lands at index c * 8 + r, 40 in all. Even columns hold only 2 and 4 and
    // odd ones only 8 and 16, so sideways and diagonal neighbours always differ, and the
    // alternation by row does the same within a column.
    for (int r = 0; r < 8; ++r) values.emplace_back(c % 2 == 0 ? (r % 2 ? 4 : 2) : (r % 2 ? 16 : 8));
  }
  return values;
}

class Front : public ::testing::Test {
 protected:
  engine::GameObject* Find(const std::string& path) { return game.World().Find("Canvas/" + path); }
  bool Visible(const std::string& path) {
    engine::GameObject* object = Find(path);
    return object && object->ActiveInHierarchy();
  }
  // The path must name an existing object, because the result of Find is used unchecked. An object
  // without an Animator is tolerated.
  std::string LastTrigger(const std::string& path) {
    auto* animator = Find(path)->GetComponent<engine::Animator>();
    return animator ? animator->LastTrigger() : "";
  }
  // Needs both the object and a Text component on it; neither is checked.
  std::string TextOf(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->GetText(); }
  // A saved game in normal play, at the main menu.
  void AtMenu(const std::vector<BigInteger>& values = test::ColumnsBoard({{2, 2, 4, 8, 16, 32, 64, 128}})) {
    game.SaveGame(values, "0");
    game.Start();
    game.WaitForMenu();
    game.Step();
  }
  void Close(const std::string& button) {
    // For panels that play an exit clip before they hide. The pause panel is still up 0.7 s after
    // its button and gone by 0.8 s, so this waits 0.75 s and one frame more. Windows that vanish
    // at once are closed with a plain Click instead.
    game.Click(button);
    game.StepSeconds(0.75);
    game.Step();
  }

  // The test framework builds a new fixture for each test, so no test inherits another's harness.
  GameHarness game;
};

TEST_F(Front, TheCoverHandsOverToTheMenuWhichLocksTheBoardAndPlaysItsFirstClipOnce) {
  game.SaveGame(DeadBoard(), "0");
  game.Start();
  game.Step();
  EXPECT_TRUE(Visible("LoadingSpritePanel")) << "the first frame shows the cover";
  EXPECT_FALSE(Visible("MainMenuPanel"));
  EXPECT_TRUE(AppConstant::isUiActive);
  game.WaitForMenu();
  game.Step();
  ASSERT_TRUE(Visible("MainMenuPanel"));
  EXPECT_FALSE(Visible("GamePlayPanel"));
  EXPECT_EQ(Find("LoadingSpritePanel/Fill")->GetComponent<engine::Image>()->fillAmount, 1.0f);
  EXPECT_TRUE(AppConstant::isUiActive);
  EXPECT_EQ(LastTrigger("MainMenuPanel"), "MainMenu");

  // A dead board saved by an earlier run: entering it shows the game-over panel.
  game.EnterGame();
  // The flags are read straight after entry, because the game-over panel that appears during the
  // wait below takes the lock again.
  EXPECT_TRUE(Visible("GamePlayPanel"));
  EXPECT_FALSE(AppConstant::isUiActive);
  EXPECT_TRUE(AppConstant::isAdInGameplay);
  game.StepSeconds(2.3);
  EXPECT_TRUE(Visible("GameOverPanel"));
  EXPECT_TRUE(AppConstant::isUiActive);
}

TEST_F(Front, PauseHomeAndPlayAgainWithTheMenuClipsOfTheProcess) {
  AtMenu();
  game.EnterGame();
  game.Click("GamePlayPanel/PauseBtn");
  game.Step();
  ASSERT_TRUE(Visible("PausePanel"));
  EXPECT_TRUE(AppConstant::isUiActive);
  EXPECT_EQ(LastTrigger("PausePanel"), "Panel");

  game.Click("PausePanel/HomeBtn");
  EXPECT_FALSE(AppConstant::isAdInGameplay) << "the ad timers stop at the press";
  EXPECT_EQ(LastTrigger("PausePanel"), "Back");
  // The two waits bracket the exit clip: at 0.7 s the panel must still be there, at 0.8 s it must
  // have given way to the menu.
  game.StepSeconds(0.7);
  EXPECT_TRUE(Visible("PausePanel")) << "the exit clip plays first";
  game.StepSeconds(0.1);
  EXPECT_FALSE(Visible("PausePanel"));
  EXPECT_FALSE(Visible("GamePlayPanel"));
  ASSERT_TRUE(Visible("MainMenuPanel"));
  EXPECT_TRUE(AppConstant::isUiActive);
  // AtMenu has already used up the first showing with its "MainMenu" trigger, so coming back to
  // the menu fires "Clouds".
  EXPECT_EQ(LastTrigger("MainMenuPanel"), "Clouds");

  game.EnterGame();
  EXPECT_TRUE(Visible("GamePlayPanel"));
  EXPECT_FALSE(AppConstant::isUiActive);
  EXPECT_TRUE(AppConstant::isAdInGameplay);
}

TEST_F(Front, TheMenuShowsTheHighestBlockInItsColour) {
  struct Case {
    int highest;
    const char* shown;
    bool recoloured;
  };
  for (const Case& c : {Case{128, "128", false}, Case{256, "256", true}, Case{2048, "2K", true}}) {
    // A fresh harness for each case, so that its own start-up loads the board with that highest
    // value.
    GameHarness run;
    std::vector<BigInteger> values = DeadBoard();
    // Index 20 is column 2, row 4 from the bottom, which held a 2. The rest of the board goes no
    // higher than 16, so the new value is the highest, and it still has no equal neighbour.
    values[20] = c.highest;
    run.SaveGame(values, "0");
    run.Start();
    run.WaitForMenu();
    run.StepSeconds(0.1);
    engine::GameObject* block = run.World().Find("Canvas/MainMenuPanel/HigestBlock");
    EXPECT_EQ(block->GetComponentInChildren<engine::Text>()->GetText(), c.shown);
    // 2048 is 2 to the 11th and 256 is 2 to the 8th. The 128 case is also compared with entry 8
    // and expects a mismatch: its block must not wear the colour of 256.
    const int exponent = c.highest == 2048 ? 11 : 8;
    EXPECT_EQ(block->GetComponent<engine::Image>()->color == BlockColors()[static_cast<std::size_t>(exponent)],
              c.recoloured)
        << c.highest;
  }
}

TEST_F(Front, PauseAndSettingsWaitForTheChainToBeLetGoButTheStoreDoesNot) {
  AtMenu();
  game.EnterGame();
  // The default board begins 2, 2, so moving from tile 0 to tile 1 links two equal tiles. Nothing
  // releases the press, which keeps the chain held while the buttons below are clicked.
  game.PressTile(0);
  game.Step(2);
  game.MoveToTile(1);
  game.Step(2);
  ASSERT_TRUE(AppConstant::isUserMatching);
  game.Click("GamePlayPanel/PauseBtn");
  game.Click("GamePlayPanel/SettingBtn");
  game.Step();
  EXPECT_FALSE(Visible("PausePanel"));
  EXPECT_FALSE(Visible("SettingPanel"));
  EXPECT_TRUE(game.Grid().click) << "the drag goes on";
  // The store opens with the chain still held, takes the lock, and gives it back when closed.
  game.Click("GamePlayPanel/ShopBtn");
  game.Step();
  EXPECT_TRUE(Visible("InAppStorePanel"));
  EXPECT_TRUE(AppConstant::isUiActive);
  game.Click("InAppStorePanel/CloseShopBtn");
  game.Step();
  EXPECT_FALSE(Visible("InAppStorePanel"));
  EXPECT_FALSE(AppConstant::isUiActive);
}

TEST_F(Front, SaidNoTheConfirmationLeavesThePauseOpenAndTheBoardLocked) {
  AtMenu();
  game.EnterGame();
  game.Click("GamePlayPanel/PauseBtn");
  game.Step();
  game.Click("PausePanel/ReplayBtn");
  game.Step();
  ASSERT_TRUE(Visible("LostProgressPanel"));
  // Two panels are stacked here. Closing the upper one must not release the lock, since the pause
  // panel beneath still needs the board held; only resuming frees it.
  Close("LostProgressPanel/NoBtn");
  EXPECT_FALSE(Visible("LostProgressPanel"));
  EXPECT_TRUE(Visible("PausePanel"));
  EXPECT_TRUE(AppConstant::isUiActive);
  EXPECT_EQ(game.TileValue(0), 2) << "nothing was erased";

  Close("PausePanel/ResumeBtn");
  EXPECT_FALSE(Visible("PausePanel"));
  EXPECT_FALSE(AppConstant::isUiActive);
}

TEST_F(Front, ClosingAWindowOverTheMenuUnlocksTheBoard) {
  struct Window {
    const char* open;
    const char* shown;
    const char* close;
  };
  for (const Window& w : {Window{"MainMenuPanel/PlayerProfileBtn", "PlayerProfile", "PlayerProfile/CloseBtn"},
                          Window{"MainMenuPanel/DailyRewardBtn", "DailyBonusPanel", "DailyBonusPanel/CloseBtn"},
                          Window{"MainMenuPanel/InAppStoreBtn", "InAppStorePanel", "InAppStorePanel/CloseBtn"}}) {
    SCOPED_TRACE(w.shown);
    GameHarness run;
    run.SetNormalPlay();
    run.Start();
    run.WaitForMenu();
    run.Step();
    ASSERT_TRUE(AppConstant::isUiActive);
    run.Click(w.open);
    run.Step();
    // ActiveSelf looks at the object's own switch and not at its parents, unlike the Visible
    // helper.
    EXPECT_TRUE(run.World().Find(std::string("Canvas/") + w.shown)->ActiveSelf());
    EXPECT_TRUE(AppConstant::isUiActive);
    run.Click(w.close);
    run.Step();
    EXPECT_FALSE(run.World().Find(std::string("Canvas/") + w.shown)->ActiveSelf());
    EXPECT_TRUE(run.World().Find("Canvas/MainMenuPanel")->ActiveSelf());
    // Opening a window sets a flag the menu had already set, and closing it clears the flag
    // outright. With a depth count, the menu's own lock would have survived the close.
    EXPECT_FALSE(AppConstant::isUiActive) << "the flag is not counted";
  }
}

TEST_F(Front, SettingsOverTheGameUnlockOnCloseAndOverTheMenuKeepTheLock) {
  AtMenu();
  game.Click("MainMenuPanel/SettingBtnOn");
  game.Step();
  ASSERT_TRUE(Visible("SettingPanel"));
  EXPECT_EQ(LastTrigger("SettingPanel"), "Panel");
  Close("SettingPanel/CloseBtn");
  EXPECT_FALSE(Visible("SettingPanel"));
  // Unlike the windows in the test above, the settings panel leaves the lock in place when it
  // closes over the menu.
  EXPECT_TRUE(AppConstant::isUiActive) << "the menu is still up";

  game.EnterGame();
  game.Click("GamePlayPanel/SettingBtn");
  game.Step();
  ASSERT_TRUE(Visible("SettingPanel"));
  // This flag tells the two openings apart: it is set when the settings come from the game and
  // cleared again on closing, where the lock is released too.
  EXPECT_TRUE(AppConstant::isGameplaySettingPress);
  EXPECT_TRUE(AppConstant::isUiActive);
  Close("SettingPanel/CloseBtn");
  EXPECT_FALSE(Visible("SettingPanel"));
  EXPECT_FALSE(AppConstant::isGameplaySettingPress);
  EXPECT_FALSE(AppConstant::isUiActive);
}

TEST_F(Front, SwitchesDecideFromTheIconAndTheMusicStopsAndComesBackAtOnce) {
  game.SaveGame(DeadBoard(), "0");
  // A value that is neither 0 nor 1 separates the icon from the stored number. The icon reads 2 as
  // off, so the press turns the sound on and stores 1; a switch that treated any nonzero number as
  // on would have turned it off.
  game.Prefs().SetInt(AppConstant::isSoundEnable, 2);
  game.Start();
  game.WaitForMenu();
  game.Step();
  game.Click("MainMenuPanel/SettingBtnOn");
  game.Step();
  EXPECT_TRUE(Visible("SettingPanel/SoundBtn/Off")) << "only exactly 1 shows as on";
  EXPECT_TRUE(Visible("SettingPanel/MusicBtn/On"));
  game.Click("SettingPanel/SoundBtn");
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isSoundEnable), 1);
  EXPECT_TRUE(Visible("SettingPanel/SoundBtn/On"));
  game.Click("SettingPanel/VibrationBtn");
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isVibrationEnable), 0);

  engine::AudioSource* music = game.World().Find("SoundManager/BgMusic")->GetComponent<engine::AudioSource>();
  // Empties the recorded events, so that the single Stop expected below can only come from this
  // press.
  game.Backend().audio.TakeEvents();
  game.Click("SettingPanel/MusicBtn");
  EXPECT_FALSE(music->Enabled());
  EXPECT_FALSE(AppConstant::isMusicEnabled);
  EXPECT_TRUE(Visible("SettingPanel/MusicBtn/Off"));
  // The stored number has the opposite sense to the flag: 1 means the music is off.
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isMusicMuted), 1);
  auto events = game.Backend().audio.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, backends::RecordingAudioDevice::Event::Kind::Stop);
  Close("SettingPanel/CloseBtn");

  // The pause panel tells the same truth.
  game.EnterGame();
  game.StepSeconds(2.5);  // the dead board's game-over panel
  // The game-over panel and the reward panel that follows it have to be cleared away before the
  // pause button is tried.
  Close("GameOverPanel/UseHamerPower");
  game.Click("RewardPanel/CloseBtn");
  game.Step();
  game.Click("GamePlayPanel/PauseBtn");
  game.Step();
  ASSERT_TRUE(Visible("PausePanel"));
  EXPECT_TRUE(Visible("PausePanel/MusicBtn/Off"));
  EXPECT_TRUE(Visible("PausePanel/SoundBtn/On"));
  EXPECT_TRUE(Visible("PausePanel/VibrationBtn/Off"));
  game.Click("PausePanel/MusicBtn");
  EXPECT_TRUE(music->Enabled());
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isMusicMuted), 0);
}

TEST_F(Front, TheMusicChoiceSurvivesARestart) {
  // Declared ahead of both harnesses, so it outlives them. The inner block ends the first run
  // before the second is built on the same store.
  engine::MemoryPreferenceStore store;
  {
    GameHarness first(store);
    first.SetNormalPlay();
    first.Start();
    first.WaitForMenu();
    first.Step();
    first.Click("MainMenuPanel/SettingBtnOn");
    first.Step();
    first.Click("SettingPanel/MusicBtn");
  }
  GameHarness again(store);
  again.Start();
  again.Step();
  EXPECT_FALSE(AppConstant::isMusicEnabled);
  EXPECT_FALSE(again.World().Find("SoundManager/BgMusic")->GetComponent<engine::AudioSource>()->Enabled());
}

TEST_F(Front, ErasingFromTheSettingsKeepsTheTutorialFinishedAndStartsAfresh) {
  AtMenu();
  // These three values differ from what a fresh start gives (300 coins, sound 1, the name
  // "Player"), so the checks below can tell a real erase from data left untouched.
  game.Prefs().SetInt(AppConstant::gameCoinsCount, 40);
  game.Prefs().SetInt(AppConstant::isSoundEnable, 0);
  game.Prefs().SetString(AppConstant::playerName, "Ada");
  game.Click("MainMenuPanel/SettingBtnOn");
  game.Step();
  game.Click("SettingPanel/ResetGame");
  game.Step();
  ASSERT_TRUE(Visible("LostProgressPanel"));
  EXPECT_TRUE(Visible("SettingPanel"));
  Close("LostProgressPanel/YesBtn");

  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isStartTutorial), 1);
  EXPECT_FALSE(game.Prefs().HasKey(AppConstant::playerName));
  EXPECT_FALSE(AppConstant::isAdInGameplay);
  // Erasing leads back through the start-up to the menu, so the test has to wait for it a second
  // time.
  game.WaitForMenu();
  game.Step();
  EXPECT_EQ(LastTrigger("MainMenuPanel"), "Clouds") << "the first-showing clip plays once per process";
  EXPECT_EQ(TextOf("MainMenuPanel/PlayerNameText"), "Player") << "the scene's name text again";
  game.EnterGame();
  EXPECT_FALSE(Visible("TutorialManager"));
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::gameCoinsCount), 300);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isSoundEnable), 1);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isVibrationEnable), 1);
  EXPECT_EQ(game.Prefs().GetInt(AppConstant::isStartFromZero), 1);
}

TEST(MailLink, EscapesEveryReservedByteAndSpacesAsPercentTwenty) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  // Escapes are lower-case hex, one for each byte of the UTF-8 text: ü is two bytes and becomes
  // %c3%bc. A space becomes %20, and a real plus sign becomes %2b. Letters, digits and - _ . ~ ( )
  // * pass through unchanged.
  for (const Case& c : {Case{"My Body\r\nFull of non-escaped chars", "My%20Body%0d%0aFull%20of%20non-escaped%20chars"},
                        Case{"Tarnvelt - feedback", "Tarnvelt%20-%20feedback"},
                        Case{"fish & chips #1", "fish%20%26%20chips%20%231"},
                        Case{"Grüße 1+1=2", "Gr%c3%bc%c3%9fe%201%2b1%3d2"},
                        Case{"a_b.c~d(e)*", "a_b.c~d(e)*"},
                        Case{"@;:<>?\"'/\\!%$,{}|^[]`", "%40%3b%3a%3c%3e%3f%22%27%2f%5c%21%25%24%2c%7b%7d%7c%5e%5b%5d%60"}}) {
    EXPECT_EQ(SettingPanel::MyEscapeURL(c.text), c.escaped) << c.text;
  }
}

TEST_F(Front, SettingsOpenThePrivacyPageAndAFeedbackMail) {
  AtMenu();
  game.Click("MainMenuPanel/SettingBtnOn");
  game.Step();
  // Drops addresses opened earlier, since the comparison below is with the exact list, in the
  // order of the two clicks.
  game.Backend().platform.TakeAddresses();
  game.Click("SettingPanel/PrivacyPolicyBtn");
  game.Click("SettingPanel/SendEmail");
  EXPECT_EQ(game.Backend().platform.TakeAddresses(),
            (std::vector<std::string>{"https://tarnvelt.example/privacy",
                                      "mailto:support@tarnvelt.example?subject=Tarnvelt%20-%20feedback"
                                      "&body=My%20Body%0d%0aFull%20of%20non-escaped%20chars"}));
}

TEST_F(Front, TheRatingPromptOpensTheStorePageAndDeclinesAtOnce) {
  AtMenu();
  // The panel is switched on directly instead of being earned through play; a frame later it must
  // have taken the lock by itself.
  Find("RateUsPanel")->SetActive(true);
  game.Step();
  EXPECT_TRUE(AppConstant::isUiActive);
  game.Backend().platform.TakeAddresses();
  game.Click("RateUsPanel/RateUsBtn");
  const std::string package = game.World().GetPlatform().PackageIdentifier();
  EXPECT_EQ(game.Backend().platform.TakeAddresses(),
            std::vector<std::string>{"https://tarnvelt.example/store/apps/details?id=" + package});
  EXPECT_TRUE(Visible("RateUsPanel"));
  game.Click("RateUsPanel/NoThanksBtn");
  // No wait is needed here, as the panel has to be hidden when Click returns. The lock goes with
  // it although the test never left the menu.
  EXPECT_FALSE(Visible("RateUsPanel"));
  EXPECT_FALSE(AppConstant::isUiActive);
}

}  // namespace
}  // namespace tarnvelt

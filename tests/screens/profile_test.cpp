/*
 * Plays the game through a simulated harness to check the profile page: its rows of made units,
 * their scrolling and the player's saved name. Clicks, drags and wheel turns go in through the
 * harness, frames are stepped so that the game can react, and the results are read back from the
 * objects under Canvas or from the preferences. The preferences tie the parts together: counters
 * and the name are kept there, and the pages show what they find. Input therefore has to be
 * followed by a step before its effect is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/input.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/scroll_list.hpp"
#include "engine/text.hpp"
#include "engine/text_input.hpp"
#include "engine/world.hpp"
#include "screens/player_profile_panel.hpp"
#include "screens/profile_button.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

using engine::BigInteger;
using test::GameHarness;

// The game is built but not started here, so that a test can put a save in place before it calls
// Start. Objects are looked up anew on each call instead of being kept.
class Profile : public ::testing::Test {
 protected:
  // Paths are relative to Canvas. The helpers below use the result at once, so the path they ask
  // for must exist in the scene.
  engine::GameObject* Find(const std::string& path) { return game.World().Find("Canvas/" + path); }
  std::string TextOf(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->GetText(); }
  PlayerProfilePanel& Panel() { return *Find("PlayerProfileSc")->GetComponent<PlayerProfilePanel>(); }
  // `field` picks which of the row's texts to read, as in Row(0, &ProfileButton::unitValue). A row
  // out of range makes at() throw, which fails the test.
  std::string Row(int k, engine::Text* ProfileButton::*field) {
    return (Panel().buttons.at(static_cast<std::size_t>(k))->GetComponent<ProfileButton>()->*field)->GetText();
  }
  engine::TextInput& Entry() { return *Find("PlayerProfile/PlayerName")->GetComponent<engine::TextInput>(); }
  void Open() {
    game.Click("MainMenuPanel/PlayerProfileBtn");
    game.Step();
  }
  void Type(const std::string& text) {
    ASSERT_TRUE(Entry().Focus());
    Entry().SetText("");
    Entry().Insert(text);
    Entry().EndEdit();
  }

  GameHarness game;
};

// The counter of K comes from a real merge and not from the test, so this covers the way from the
// board through the preferences to the row.
TEST_F(Profile, HasARowPerUnitInTheBlockColoursAndCountsTheUnitsMade) {
  // 512 + 512 makes 1K: one tile of the unit "K".
  game.SaveGame(test::ColumnsBoard({{512, 512, 4, 8, 4, 8, 4, 8}}), "0");
  game.Start();
  game.EnterGame();
  game.Drag({0, 1});
  game.StepSeconds(1.0);
  ASSERT_EQ(game.Prefs().GetInt("K"), 1);
  // Closed only if it is up, so the test does not depend on whether this merge opens the panel.
  if (Find("HighestBlockPanel")->ActiveSelf()) {
    game.Click("HighestBlockPanel/CloseBtn");
    game.StepSeconds(1.0);
  }
  game.Click("GamePlayPanel/PauseBtn");
  game.Step();
  game.Click("PausePanel/HomeBtn");
  game.StepSeconds(1.0);

  Open();
  ASSERT_TRUE(Find("PlayerProfile")->ActiveSelf());
  EXPECT_TRUE(AppConstant::isUiActive);
  EXPECT_EQ(Find("PlayerProfile")->GetComponent<engine::Animator>()->LastTrigger(), "In") << "the page fades in";
  ASSERT_EQ(Panel().buttons.size(), 82u) << "a row for every suffix but the empty one";
  EXPECT_EQ(Row(0, &ProfileButton::unitValue), "K");
  EXPECT_EQ(Row(0, &ProfileButton::counterText), "1");
  EXPECT_EQ(Row(1, &ProfileButton::unitValue), "M");
  EXPECT_EQ(Row(1, &ProfileButton::counterText), "0");
  // Rows stand one behind the units, because units[0] is the empty suffix: row 0 shows units[1]
  // and row 81 shows units[82].
  EXPECT_EQ(Row(81, &ProfileButton::unitValue), game.Grid().units[82]);
  const auto& colors = game.Grid().blockColors;
  ASSERT_FALSE(colors.empty());
  for (std::size_t k = 0; k < Panel().buttons.size(); ++k) {
    EXPECT_EQ(Panel().buttons[k]->GetComponent<ProfileButton>()->icon->color, colors[k % colors.size()])
        << "row " << k << " takes the colours in turn";
  }

  // Counters made while the profile is closed show at the next opening.
  game.Click("PlayerProfile/CloseBtn");
  // Written straight to the preferences under the unit's name, so only an opening that reads the
  // counters again can show the 3.
  game.Prefs().SetInt("M", 3);
  Open();
  EXPECT_EQ(Row(1, &ProfileButton::counterText), "3");
}

TEST_F(Profile, TheRowsScrollByDragAndWheelAndOnlyWholeRowsShow) {
  game.SetNormalPlay();
  game.Start();
  game.WaitForMenu();
  game.Step();
  Open();
  game.Step();
  auto& list = *Find("PlayerProfile/Rows")->GetComponent<engine::ScrollList>();
  // Row numbers in rising order: front() is the topmost row on show and back() the lowest. A row
  // outside the window is an inactive object.
  auto visibleRows = [&] {
    std::vector<int> shown;
    for (std::size_t k = 0; k < Panel().buttons.size(); ++k) {
      if (Panel().buttons[k]->ActiveSelf()) shown.push_back(static_cast<int>(k));
    }
    return shown;
  };
  std::vector<int> first = visibleRows();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), 0);

  // A drag upwards inside the list lifts the rows; one outside it does nothing.
  const engine::Vec2 centre = Find("PlayerProfile/Rows")->ScreenPosition();
  game.Press(centre);
  game.Step();
  game.Move({centre.x, centre.y - 300.0f});
  game.Step();
  game.Release();
  game.Step();
  EXPECT_GT(list.Offset(), 0.0f);
  EXPECT_GT(visibleRows().front(), 0);
  // The drag may stop part way through a row, which leaves room for one whole row fewer: if 8
  // showed at the top, 7 are still right.
  EXPECT_GE(visibleRows().size() + 1, first.size()) << "the window shows whole rows only";

  // A positive turn goes towards the top. The offset must stop at exactly 0, which brings back the
  // rows of the first look.
  game.World().Input().QueueWheel(100.0f);  // far past the top
  game.Step();
  EXPECT_EQ(list.Offset(), 0.0f);
  EXPECT_EQ(visibleRows(), first);
  game.World().Input().QueueWheel(-1000.0f);  // far past the end
  game.Step();
  EXPECT_EQ(visibleRows().back(), 81);
}

TEST_F(Profile, ASavedNameShowsOnTheMenuAndAnEmptyOneEmptiesIt) {
  // Stands for the saved preferences across three runs of the game. Declared before the harnesses
  // that use it, so it outlives them.
  engine::MemoryPreferenceStore store;
  {
    GameHarness first(store);
    first.SetNormalPlay();
    first.Start();
    first.WaitForMenu();
    first.Step();
    first.Click("MainMenuPanel/PlayerProfileBtn");
    first.Step();
    auto& entry = *first.World().Find("Canvas/PlayerProfile/PlayerName")->GetComponent<engine::TextInput>();
    ASSERT_TRUE(entry.Focus());
    // The tab, the control character and the stray byte FF are dropped, the leading spaces stay,
    // and the rest is cut at 20 characters. The two-byte letter counts as one, so the kept text is
    // 21 bytes long.
    entry.Insert("  Zo\xC3\xAB\tthe \x01great\xFF, first of her name");
    entry.EndEdit();
    const std::string kept = "  Zo\xC3\xAB" "the great, firs";  // 20 characters
    EXPECT_EQ(first.Prefs().GetString(AppConstant::playerName), kept);
    EXPECT_EQ(first.World().Find("Canvas/MainMenuPanel/PlayerNameText")->GetComponent<engine::Text>()->GetText(), kept);
  }
  {
    GameHarness again(store);
    again.Start();
    again.WaitForMenu();
    again.Step();
    EXPECT_EQ(again.World().Find("Canvas/MainMenuPanel/PlayerNameText")->GetComponent<engine::Text>()->GetText(),
              "  Zo\xC3\xAB" "the great, firs")
        << "the saved name is on the menu from the start";
    again.Click("MainMenuPanel/PlayerProfileBtn");
    again.Step();
    auto& entry = *again.World().Find("Canvas/PlayerProfile/PlayerName")->GetComponent<engine::TextInput>();
    ASSERT_TRUE(entry.Focus());
    entry.SetText("");
    entry.EndEdit();
    EXPECT_EQ(again.Prefs().GetString(AppConstant::playerName), "");
    // In the run that clears the name the menu goes blank; the scene's own text returns only with
    // the next start, checked below.
    EXPECT_EQ(again.World().Find("Canvas/MainMenuPanel/PlayerNameText")->GetComponent<engine::Text>()->GetText(), "");
  }
  GameHarness third(store);
  third.Start();
  third.WaitForMenu();
  third.Step();
  EXPECT_EQ(third.World().Find("Canvas/MainMenuPanel/PlayerNameText")->GetComponent<engine::Text>()->GetText(),
            "Player")
      << "no saved name: the scene's text";
}

}  // namespace
}  // namespace tarnvelt

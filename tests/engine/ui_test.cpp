/*
 * Checks the interface components in a headless world: buttons, timed particles, canvas scaling,
 * text input and labels. Buttons and inputs reach game code through a target component and an
 * operation name, which Counter answers by counting, so a test can tell whether a call arrived and
 * how often. Most expectations hold right after the call; particles and the scaler's own update
 * need frames, which Step supplies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backends/headless/headless_backend.hpp"
#include "engine/button.hpp"
#include "engine/canvas_scaler.hpp"
#include "engine/game_object.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/particle_effect.hpp"
#include "engine/text.hpp"
#include "engine/text_input.hpp"
#include "engine/world.hpp"

namespace {

// A component with one operation that counts its calls.
class Counter : public engine::Behaviour<Counter> {
 public:
  Counter() : Behaviour(false) {}
  int calls = 0;
  void Hit() { ++calls; }
  // Bind and endEditOperation pass plain strings, and this table turns "Hit" into the method.
  bool CallOperation(std::string_view name) override {
    return engine::CallNamed(*this, name, {{"Hit", &Counter::Hit}});
  }
};

class UiTest : public ::testing::Test {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(engine::kTicksPerFrame60);
  }

  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  engine::World world{backend.MakeServices(&prefs)};
};

// One row switches off at most one condition, so a failing row names the condition that was not
// respected.
struct ClickCase {
  const char* name;
  bool interactable;
  bool parentActive;
  bool componentEnabled;
  bool runs;
};

TEST_F(UiTest, ClickRunsOnlyOnAVisibleEnabledInteractableButton) {
  const ClickCase cases[] = {
      {"plain", true, true, true, true},
      {"not interactable", false, true, true, false},
      {"parent hidden", true, false, true, false},
      {"component off", true, true, false, false},
  };
  for (const ClickCase& c : cases) {
    engine::GameObject& panel = world.CreateObject(std::string("Panel ") + c.name);
    engine::GameObject& object = world.CreateObject("Button", &panel);
    // A new counter for each row, so its calls start at zero.
    auto& counter = world.CreateObject("Controller").AddComponent<Counter>();
    auto& button = object.AddComponent<engine::Button>();
    button.Bind(counter, "Hit");
    int heard = 0;
    button.AddListener([&] { ++heard; });
    button.interactable = c.interactable;
    // Hides the parent, not the button's own object: a button under a hidden panel must refuse the
    // click although it is itself switched on.
    panel.SetActive(c.parentActive);
    button.SetEnabled(c.componentEnabled);

    EXPECT_EQ(button.Click(), c.runs) << c.name;
    // The bound operation and the listener must agree with the result of Click: both run or
    // neither does.
    EXPECT_EQ(counter.calls, c.runs ? 1 : 0) << c.name;
    EXPECT_EQ(heard, c.runs ? 1 : 0) << c.name;
  }
}

TEST_F(UiTest, CloneRebindsTargetsInsideTheCopyOnly) {
  auto& outside = world.CreateObject("Score").AddComponent<Counter>();
  engine::GameObject& prefab = world.CreateObject("Tile");
  auto& own = prefab.AddComponent<Counter>();
  auto& toOwn = world.CreateObject("Face", &prefab).AddComponent<engine::Button>();
  // This target lies inside the prefab and must become the copy's counter; the badge's target lies
  // outside and must stay the same object. Otherwise clicking a copied tile would act on the
  // original, or miss the shared score.
  toOwn.Bind(own, "Hit");
  auto& toOutside = world.CreateObject("Badge", &prefab).AddComponent<engine::Button>();
  toOutside.Bind(outside, "Hit");
  int heard = 0;
  toOwn.AddListener([&] { ++heard; });

  engine::GameObject& copy = world.Clone(prefab, nullptr);
  auto* copyCounter = copy.GetComponent<Counter>();
  auto* copyToOwn = copy.Find("Face")->GetComponent<engine::Button>();
  auto* copyToOutside = copy.Find("Badge")->GetComponent<engine::Button>();
  ASSERT_NE(copyCounter, &own);
  EXPECT_EQ(copyToOwn->target, copyCounter);
  EXPECT_EQ(copyToOutside->target, &outside);

  EXPECT_TRUE(copyToOwn->Click());
  EXPECT_TRUE(copyToOutside->Click());
  EXPECT_EQ(copyCounter->calls, 1);
  EXPECT_EQ(own.calls, 0);
  EXPECT_EQ(outside.calls, 1);
  EXPECT_EQ(heard, 1);  // listeners travel with the copy
}

// 0.5 s is exactly 30 frames.
TEST_F(UiTest, TimedParticleSwitchesItselfOffInTheFrameItsTimeIsUp) {
  for (bool hidden : {false, true}) {
    engine::GameObject& object = world.CreateObject("Sparkle");
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.playTime = 0.5;
    effect.Play();
    // Time goes on for an effect on a hidden object, so it also ends in frame 30 and can't keep
    // the world animating.
    if (hidden) object.SetActive(false);
    Step(29);
    EXPECT_TRUE(effect.Playing()) << "hidden " << hidden;
    Step();
    EXPECT_FALSE(effect.Playing()) << "hidden " << hidden;
    world.Destroy(object);
    Step();
  }
  EXPECT_FALSE(world.AnimationPending());
}

TEST_F(UiTest, EndlessParticlePlaysUntilStopped) {
  auto& effect = world.CreateObject("Glow").AddComponent<engine::ParticleEffect>();
  // A play time of 0 means no end: after 600 frames, 10 seconds, it still plays.
  effect.playTime = 0.0;
  effect.Play();
  Step(600);
  EXPECT_TRUE(effect.Playing());
  // Stopped by its operation name, the way a button would do it; true means the name was known.
  EXPECT_TRUE(effect.CallOperation("Stop"));
  EXPECT_FALSE(effect.Playing());
  Step();
  EXPECT_FALSE(world.AnimationPending());
}

struct ScaleCase {
  engine::Vec2 screen;
  engine::Vec2 reference;
  float match;
  float expected;
};

TEST(CanvasScalerTest, BlendsWidthAndHeightFitsGeometrically) {
  // The scale is (width ratio)^(1 - match) * (height ratio)^match. Twice the width at match 0.5
  // gives the square root of 2, about 1.414, where a plain average would give 1.5. A screen
  // without width falls back to 1 instead of scaling everything to nothing.
  const ScaleCase cases[] = {
      {{1080, 1920}, {1080, 1920}, 0.5f, 1.0f},
      {{540, 960}, {1080, 1920}, 0.0f, 0.5f},
      {{540, 960}, {1080, 1920}, 1.0f, 0.5f},
      {{1080, 2400}, {1080, 1920}, 0.0f, 1.0f},
      {{1080, 2400}, {1080, 1920}, 1.0f, 1.25f},
      {{2160, 1920}, {1080, 1920}, 0.5f, std::sqrt(2.0f)},
      {{1440, 1920}, {1080, 1920}, 0.25f, std::pow(4.0f / 3.0f, 0.75f)},
      {{0, 1920}, {1080, 1920}, 0.5f, 1.0f},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_NEAR(engine::CanvasScaler::ScaleFor(c.screen, c.reference, c.match), c.expected, 1e-5)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(UiTest, CanvasScalerFollowsTheScreen) {
  auto& scaler = world.CreateObject("Canvas").AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {1080, 1920};
  scaler.matchWidthOrHeight = 1.0f;
  backend.platform.SetScreenSize({720, 1280});
  // Refresh applies the new size at once; the second size below is picked up by an ordinary frame.
  // With match 1 only height counts: 1280 / 1920, then 2400 / 1920 = 1.25.
  scaler.Refresh();
  EXPECT_NEAR(world.CanvasScale(), 720.0f / 1080.0f, 1e-6);
  backend.platform.SetScreenSize({1080, 2400});
  Step();
  EXPECT_NEAR(world.CanvasScale(), 1.25f, 1e-6);
}

struct EntryCase {
  const char* name;
  // Counted in characters, not bytes, with 0 for no limit: three two-byte letters fill a limit of
  // 3 with six bytes.
  std::size_t limit;
  const char* typed;
  const char* kept;
};

// What a field keeps of typed or pasted text: whole printable characters within its limit.
TEST_F(UiTest, TextInputKeepsWholePrintableCharactersWithinItsLimit) {
  // Some literals are split, as in "a\x80" "b", because a hex escape would otherwise take the
  // following b as another digit.
  const EntryCase cases[] = {
      {"over the limit", 5, "abcdefg", "abcde"},
      {"no limit", 0, "abcdefg", "abcdefg"},
      {"within", 7, "abc", "abc"},
      {"two-byte letters", 3, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xC3\xA4\xC3\xB6\xC3\xBC"},
      {"emoji count once", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
      {"stray continuation", 0, "a\x80" "b", "ab"},
      {"cut-off sequence", 0, "a\xE2\x82", "a"},
      {"overlong slash", 0, "a\xC0\xAF" "b", "ab"},
      {"surrogate", 0, "a\xED\xA0\x80" "b", "ab"},
      {"past U+10FFFF", 0, "a\xF4\x90\x80\x80" "b", "ab"},
      {"invalid lead", 0, "\xFF\xFE" "ok", "ok"},
      {"control characters", 0, "a\tb\r\nc\x7F" "d\xC2\x85" "e", "abcde"},
      {"limit counts what is kept", 3, "\x01\x02x\xFFyz!", "xyz"},
  };
  auto& input = world.CreateObject("Name").AddComponent<engine::TextInput>();
  for (const EntryCase& c : cases) {
    input.characterLimit = c.limit;
    input.SetText(c.typed);
    EXPECT_EQ(input.GetText(), c.kept) << c.name;
    // Emptied first, as text left from SetText would use up the limit before the paste. Both ways
    // in must keep the same characters.
    input.SetText("");
    input.Insert(c.typed);
    EXPECT_EQ(input.GetText(), c.kept) << "pasted: " << c.name;
  }
}

TEST_F(UiTest, TextInputEditsAtItsCaretByWholeCharacters) {
  auto& input = world.CreateObject("Name").AddComponent<engine::TextInput>();
  input.characterLimit = 6;
  ASSERT_TRUE(input.Focus());
  input.Insert("G\xC3\xBC" "de");  // Güde
  EXPECT_EQ(input.Shown(), "G\xC3\xBC" "de|");
  // Three characters back pass e, d and the two-byte letter, four bytes in all, and the caret must
  // not land between those two bytes.
  input.MoveCaret(-3);
  EXPECT_EQ(input.Shown(), "G|\xC3\xBC" "de");
  input.MoveCaret(1);
  input.Backspace();
  EXPECT_EQ(input.GetText(), "Gde") << "the two-byte letter goes whole";
  // Three of six characters are taken, so only three of the four fit; they go in after the G,
  // where the deletion left the caret.
  input.Insert("rrrr");
  EXPECT_EQ(input.GetText(), "Grrrde") << "as much as the limit leaves room for, at the caret";
  input.CaretToStart();
  // At the start there is nothing before the caret to delete, so the text stays; moves past either
  // end stop at that end.
  input.Backspace();
  EXPECT_EQ(input.GetText(), "Grrrde");
  input.MoveCaret(-5);
  EXPECT_EQ(input.Caret(), 0u);
  input.CaretToEnd();
  input.MoveCaret(9);
  EXPECT_EQ(input.Caret(), input.GetText().size());
  input.EndEdit();
  EXPECT_EQ(input.Shown(), "Grrrde") << "no caret without focus";
}

TEST_F(UiTest, TextInputEndEditRunsOnlyAfterFocus) {
  auto& controller = world.CreateObject("Controller").AddComponent<Counter>();
  auto& input = world.CreateObject("Name").AddComponent<engine::TextInput>();
  input.target = &controller;
  input.endEditOperation = "Hit";
  // Without focus there is no edit to end, so the operation must not run.
  input.EndEdit();
  EXPECT_EQ(controller.calls, 0);
  ASSERT_TRUE(input.Focus());
  input.Insert("Ada");
  // Runs the operation once and gives up the focus, so a second EndEdit would find no edit to
  // finish.
  input.EndEdit();
  EXPECT_EQ(controller.calls, 1);
  EXPECT_FALSE(input.Focused());
  input.interactable = false;
  EXPECT_FALSE(input.Focus());
}

TEST_F(UiTest, TextRevisionMovesOnlyWhenTheTextChanges) {
  auto& label = world.CreateObject("Score").AddComponent<engine::Text>();
  label.SetText("12");
  const auto first = label.Revision();
  label.SetText("12");
  EXPECT_EQ(label.Revision(), first);
  label.SetText("14");
  // A greater revision tells a reader that what it made from the old text is out of date; setting
  // equal text must not cause that work.
  EXPECT_GT(label.Revision(), first);
}

}  // namespace

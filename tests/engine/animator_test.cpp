/*
 * Drives an Animator through a headless world frame by frame and checks when clips start, pause,
 * loop and end. The fixture puts a PanelScript and an Animator on one object; a trigger picks a
 * clip by name, and the clip's end calls ShowDone by name, which counts in shown. Time moves only
 * through Step, so each expectation is tied to an exact frame count. Triggers set while the
 * animator is off, and end operations that start another clip, are covered too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/world.hpp"

namespace {

using engine::Animator;

// Stands for the game component whose operation a clip's end calls.
class PanelScript : public engine::Behaviour<PanelScript> {
 public:
  PanelScript() : Behaviour(false) {}
  int shown = 0;
  std::function<void()> onShown;
  void ShowDone() {
    ++shown;
    if (onShown) onShown();
  }
  // The clip holds its end operation as a string, so this table is what links "ShowDone" to the
  // method; a name changed in one place must change in the other.
  bool CallOperation(std::string_view name) override {
    return engine::CallNamed(*this, name, {{"ShowDone", &PanelScript::ShowDone}});
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : panel(world.CreateObject("Panel")) {
    script = &panel.AddComponent<PanelScript>();
    animator = &panel.AddComponent<Animator>();
    animator->clips = {
        {"Show", 0.25, Animator::Visual::Pop, false, "ShowDone"},
        {"Hint", 0.5, Animator::Visual::Blink, true, ""},
    };
    animator->triggers = {{"open", "Show"}, {"hint", "Hint"}};
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(engine::kTicksPerFrame60);
  }

  // Members are built in this order and destroyed in reverse: the world takes services that point
  // to prefs and backend, and panel is created from the world, so neither may move above what it
  // uses.
  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  engine::World world{backend.MakeServices(&prefs)};
  engine::GameObject& panel;
  PanelScript* script = nullptr;
  Animator* animator = nullptr;
};

// 0.25 s is exactly 15 frames.
TEST_F(AnimatorTest, TriggerPlaysClipAndCallsEndOperationAtItsEnd) {
  animator->SetTrigger("open");
  ASSERT_NE(animator->CurrentClip(), nullptr);
  EXPECT_EQ(animator->CurrentClip()->name, "Show");
  EXPECT_EQ(animator->LastTrigger(), "open");
  Step(6);
  // 6 of 15 frames gives 0.4; the next 8 make 14, one short of the end.
  EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-6);
  Step(8);
  EXPECT_EQ(script->shown, 0);
  EXPECT_TRUE(animator->Playing());
  Step();
  EXPECT_EQ(script->shown, 1);
  EXPECT_FALSE(animator->Playing());
  EXPECT_EQ(animator->NormalizedTime(), 1.0f);
  EXPECT_FALSE(world.AnimationPending());
  Step(30);
  EXPECT_EQ(script->shown, 1);
}

enum class Switch { ComponentOff, ObjectHidden };

// Covers both ways of being off: disabling the component itself, or hiding the object that holds
// it.
void TurnOff(Switch how, Animator& animator, engine::GameObject& object, bool off) {
  if (how == Switch::ComponentOff) {
    animator.SetEnabled(!off);
  } else {
    object.SetActive(!off);
  }
}

TEST_F(AnimatorTest, TriggerWhileOffWaitsUntilOnAgain) {
  for (Switch how : {Switch::ComponentOff, Switch::ObjectHidden}) {
    // Both passes share one script, so the count starts again from zero for the second.
    script->shown = 0;
    TurnOff(how, *animator, panel, true);
    animator->SetTrigger("open");
    EXPECT_FALSE(animator->Playing());
    Step(30);
    EXPECT_EQ(script->shown, 0);
    TurnOff(how, *animator, panel, false);
    EXPECT_TRUE(animator->Playing());
    // The clip starts at its first frame when switched on: the 30 frames spent off count for
    // nothing, and the full 15 are still needed.
    Step(14);
    EXPECT_EQ(script->shown, 0);
    Step();
    EXPECT_EQ(script->shown, 1);
  }
}

TEST_F(AnimatorTest, ResetTriggerForgetsAWaitingTrigger) {
  animator->SetEnabled(false);
  animator->SetTrigger("open");
  animator->ResetTrigger("open");
  animator->SetEnabled(true);
  Step(30);
  EXPECT_FALSE(animator->Playing());
  EXPECT_EQ(script->shown, 0);
}

TEST_F(AnimatorTest, SwitchingOffPausesTheClip) {
  animator->SetTrigger("open");
  Step(5);
  animator->SetEnabled(false);
  Step(60);
  EXPECT_EQ(script->shown, 0);
  animator->SetEnabled(true);
  // 5 frames before the pause plus 9 after make 14; the 60 in between don't count.
  Step(9);
  EXPECT_EQ(script->shown, 0);
  Step();
  EXPECT_EQ(script->shown, 1);
}

TEST_F(AnimatorTest, UnknownTriggerIsLoggedAndIgnored) {
  std::vector<std::string> warnings;
  int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
  });
  animator->SetTrigger("open");
  animator->SetTrigger("close");
  // Removed before the ASSERT, which may leave the test early, because the sink holds a reference
  // to the local vector.
  engine::Log::RemoveSink(sink);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("close"), std::string::npos);
  EXPECT_EQ(animator->LastTrigger(), "open");
  EXPECT_EQ(animator->CurrentClip()->name, "Show");
}

TEST_F(AnimatorTest, LoopingClipKeepsAnimating) {
  animator->SetTrigger("hint");
  Step(45);
  EXPECT_TRUE(animator->Playing());
  // The clip lasts 30 frames, so 45 frames are one and a half rounds.
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6);
  Step(300);
  EXPECT_TRUE(animator->Playing());
  EXPECT_TRUE(world.AnimationPending());
}

TEST_F(AnimatorTest, EndOperationMayStartTheNextClip) {
  script->onShown = [this] { animator->SetTrigger("hint"); };
  animator->SetTrigger("open");
  Step(15);
  EXPECT_EQ(script->shown, 1);
  ASSERT_TRUE(animator->Playing());
  EXPECT_EQ(animator->CurrentClip()->name, "Hint");
  Step(15);
  // The second clip began in the frame that ended the first, so 15 more frames are half of its 30.
  EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-6);
  EXPECT_TRUE(world.AnimationPending());
}

}  // namespace

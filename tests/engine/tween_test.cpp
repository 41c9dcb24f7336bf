/*
 * Checks the easing curves by value and the tweens built on them by frame count. TweenRunner
 * belongs to the world and advances when a frame runs, so a test starts a Move, Scale or Shake,
 * steps 60 Hz frames and looks at the object in between. The rules under test are that a tween
 * ends exactly on its target, reports completion once, and falls silent when its target is killed
 * or destroyed. A fixed global seed keeps the shakes repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "backends/headless/headless_backend.hpp"
#include "engine/game_object.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/random.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"

namespace {

using engine::Ease;
using engine::Vec3;

// Sets the global seed for the length of one test and clears it in the destructor, so that later
// tests don't inherit it even when an ASSERT leaves early.
struct FixedSeed {
  FixedSeed() { engine::Random::SetGlobalSeed(7); }
  ~FixedSeed() { engine::Random::SetGlobalSeed(std::nullopt); }
};

class TweenTest : public ::testing::Test {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(engine::kTicksPerFrame60);
  }
  engine::TweenRunner& Tweens() { return world.Tweens(); }

  // First member, so the seed is in force before the world is built and is cleared only after the
  // world is gone.
  FixedSeed seed;
  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  engine::World world{backend.MakeServices(&prefs)};
};

struct CurvePoint {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, CurvesMatchTheirFormulas) {
  // The values follow from the formulas. OutBounce at 0.2 is 7.5625 * 0.04 = 0.3025. InOutBounce
  // is built from OutBounce at half size: at 0.25 it is (1 - 0.765625) / 2 = 0.1171875, and at
  // 0.75 it is (1 + 0.765625) / 2 = 0.8828125.
  const CurvePoint points[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutBounce, 0.75f, 0.8828125f},
  };
  for (const CurvePoint& p : points) {
    EXPECT_NEAR(engine::Evaluate(p.ease, p.t), p.expected, 1e-6)
        << "ease " << static_cast<int>(p.ease) << " at " << p.t;
  }
}

TEST(EaseTest, EndsAreExactAndOutOfRangeClamps) {
  const Ease eases[] = {Ease::Linear,  Ease::InSine,  Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                        Ease::OutQuad, Ease::OutBack, Ease::OutBounce, Ease::InOutBounce};
  for (Ease ease : eases) {
    // Compared without tolerance, unlike the points above: a float sine or cosine can miss 0 or 1
    // by a little, and a tween that must land exactly can't afford that.
    EXPECT_EQ(engine::Evaluate(ease, 0.0f), 0.0f) << static_cast<int>(ease);
    EXPECT_EQ(engine::Evaluate(ease, 1.0f), 1.0f) << static_cast<int>(ease);
    EXPECT_EQ(engine::Evaluate(ease, -0.5f), 0.0f) << static_cast<int>(ease);
    EXPECT_EQ(engine::Evaluate(ease, 1.5f), 1.0f) << static_cast<int>(ease);
  }
}

// 0.18 s is 10.8 frames: the first frame at or past it is frame 11, wherever the tween began.
TEST_F(TweenTest, MoveLandsExactlyInTheFirstFrameAtItsEndAndCompletesOnce) {
  // The second pass begins 19 frames into the world's clock, 16 from the first pass and 3 of its
  // own, so a tween timed from zero would end too early.
  for (int startFrame : {0, 3}) {
    engine::GameObject& tile = world.CreateObject("Tile" + std::to_string(startFrame));
    tile.position = {10.0f, 20.0f, 0.0f};
    Step(startFrame);
    // Fractions that floats can't hold exactly: a final position summed from start and distance
    // might miss them by a rounding error.
    const Vec3 target{137.3f, -41.9f, 0.0f};
    int completions = 0;
    Tweens().Move(tile, target, 0.18, Ease::InSine, [&] { ++completions; });
    for (int frame = 1; frame <= 10; ++frame) {
      Step();
      EXPECT_NE(tile.position, target) << "frame " << frame;
      EXPECT_EQ(completions, 0) << "frame " << frame;
    }
    Step();
    EXPECT_EQ(tile.position, target);
    EXPECT_EQ(completions, 1);
    Step(5);
    EXPECT_EQ(tile.position, target);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweens().Active());
  }
}

TEST_F(TweenTest, LinearMoveProgressesFromItsOwnStart) {
  engine::GameObject& tile = world.CreateObject("Tile");
  Step(7);
  Tweens().Move(tile, {120.0f, 0.0f, 0.0f}, 0.5, Ease::Linear);
  Step(15);  // a quarter second of the half second
  // 15 of 30 frames is halfway to 120; the 7 frames before the start must not count.
  EXPECT_NEAR(tile.position.x, 60.0f, 1e-3);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  engine::GameObject& tile = world.CreateObject("Tile");
  int backHome = 0;
  Tweens().Move(tile, {100.0f, 0.0f, 0.0f}, 0.1, Ease::Linear, [&] {
    EXPECT_EQ(tile.position.x, 100.0f);
    // Started from inside the runner's own completion call, so the runner must cope with a new
    // tween being added while it is finishing another.
    Tweens().Move(tile, {0.0f, 0.0f, 0.0f}, 0.1, Ease::Linear, [&] { ++backHome; });
  });
  Step(6);  // 0.1 s: the first completes and the second begins at this clock
  EXPECT_EQ(tile.position.x, 100.0f);
  Step(5);
  // The second tween also needs 6 frames and counts from frame 6, so it is still running at frame
  // 11 and ends at frame 12.
  EXPECT_EQ(backHome, 0);
  Step();
  EXPECT_EQ(tile.position.x, 0.0f);
  EXPECT_EQ(backHome, 1);
}

TEST_F(TweenTest, ScaleFollowsTheCurveAndEndsExactly) {
  engine::GameObject& panel = world.CreateObject("Panel");
  panel.scale = {0.0f, 0.0f, 1.0f};
  const Vec3 full{1.0f, 1.0f, 1.0f};
  bool done = false;
  Tweens().Scale(panel, full, 0.5, Ease::OutBack, [&] { done = true; });
  float largest = 0.0f;
  for (int frame = 1; frame < 30; ++frame) {
    Step();
    largest = std::max(largest, panel.scale.x);
    ASSERT_FALSE(done) << "frame " << frame;
  }
  // OutBack peaks at about 1.1 near 0.58 of its time, so some frame around 17 passes well beyond
  // the target of 1.
  EXPECT_GT(largest, 1.05f);  // the overshoot of the curve
  Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(panel.scale, full);
}

struct ShakeCase {
  bool fadeOut;
  bool snapping;
};

TEST_F(TweenTest, ShakeStaysWithinStrengthAndReturnsExactlyHome) {
  const ShakeCase cases[] = {{true, false}, {false, false}, {true, true}};
  for (const ShakeCase& c : cases) {
    engine::GameObject& board = world.CreateObject("Board");
    // The fractions in home show what snapping rounds: the offset must be whole, while the
    // position itself keeps its .25 and .5.
    const Vec3 home{10.25f, -20.5f, 0.0f};
    board.position = home;
    engine::ShakeSettings settings;
    settings.seconds = 0.5;
    settings.strength = {30.0f, 15.0f, 0.0f};
    settings.vibrato = 10;
    settings.randomness = 90.0f;
    settings.fadeOut = c.fadeOut;
    settings.snapping = c.snapping;
    int completions = 0;
    Tweens().Shake(board, settings, [&] { ++completions; });
    float farthest = 0.0f;
    float lateFarthest = 0.0f;
    for (int frame = 1; frame < 30; ++frame) {
      Step();
      const Vec3 offset = board.position - home;
      EXPECT_LE(std::abs(offset.x), 30.0f) << "frame " << frame;
      EXPECT_LE(std::abs(offset.y), 15.0f) << "frame " << frame;
      EXPECT_EQ(offset.z, 0.0f);
      if (c.snapping) {
        EXPECT_EQ(offset.x, std::round(offset.x)) << "frame " << frame;
        EXPECT_EQ(offset.y, std::round(offset.y)) << "frame " << frame;
      }
      farthest = std::max(farthest, std::abs(offset.x) + std::abs(offset.y));
      // Only frames 26 to 29 of 30, where a fading shake should be weak. The bound below is 0.3 of
      // 45, the sum of both strengths, which is 13.5.
      if (frame > 25) lateFarthest = std::max(lateFarthest, std::abs(offset.x) + std::abs(offset.y));
    }
    // Without this a shake that stood still would pass the bounds above.
    EXPECT_GT(farthest, 10.0f);
    if (c.fadeOut) {
      EXPECT_LT(lateFarthest, 0.3f * 45.0f);
    }
    EXPECT_EQ(completions, 0);
    Step();
    // Exact equality: the offsets must leave no rounding error behind, or a board shaken often
    // would drift.
    EXPECT_EQ(board.position, home);
    EXPECT_EQ(completions, 1);
    world.Destroy(board);
    Step();
  }
}

TEST_F(TweenTest, KillStopsOnlyThatTargetWhereItStands) {
  engine::GameObject& a = world.CreateObject("A");
  engine::GameObject& b = world.CreateObject("B");
  int callbacks = 0;
  Tweens().Move(a, {60.0f, 0.0f, 0.0f}, 0.5, Ease::Linear, [&] { ++callbacks; });
  Tweens().Scale(a, {2.0f, 2.0f, 2.0f}, 0.5, Ease::Linear, [&] { ++callbacks; });
  Tweens().Move(b, {60.0f, 0.0f, 0.0f}, 0.5, Ease::Linear, [&] { ++callbacks; });
  Step(10);
  // Ends both the move and the scale of a, at 10 of 30 frames, without running their callbacks;
  // the single callback counted at the end is b's.
  Tweens().Kill(a);
  const Vec3 stoppedAt = a.position;
  const Vec3 stoppedScale = a.scale;
  // The object stays partway: it is neither put back to its start nor moved on to its target.
  EXPECT_GT(stoppedAt.x, 0.0f);
  Step(30);
  EXPECT_EQ(a.position, stoppedAt);
  EXPECT_EQ(a.scale, stoppedScale);
  EXPECT_EQ(b.position.x, 60.0f);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTest, DestroyedTargetIsDroppedWithoutCallback) {
  engine::GameObject& tile = world.CreateObject("Tile");
  bool called = false;
  Tweens().Move(tile, {60.0f, 0.0f, 0.0f}, 0.2, Ease::Linear, [&] { called = true; });
  Step(3);
  // Destroyed after 3 of 12 frames. The runner must let go of the tween rather than write to an
  // object that is gone, and the completion is not reported.
  world.Destroy(tile);
  Step(30);
  EXPECT_FALSE(called);
  EXPECT_FALSE(Tweens().Active());
}

}  // namespace

/*
 * Drives a World frame by frame and checks the order and the exact frame in which it runs
 * lifecycle callbacks, delayed calls, routines, tweens, scene loads and input. Test components
 * write strings into a journal or record frame numbers, and each test compares these with what it
 * expects after a known number of frames. The WorldTest fixture points the journal at its own
 * list, so Note needs a living fixture. Time is counted in whole ticks, 10000 to a frame at 60
 * frames a second, which is why deadlines can be compared exactly instead of within a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "support/threads.hpp"

namespace engine {
namespace {

// Borrowed from the running fixture, which sets it in its constructor and clears it in its
// destructor. Note follows it unchecked.
std::vector<std::string>* journal = nullptr;

void Note(std::string what) { journal->push_back(std::move(what)); }

// Records its lifecycle and offers two named operations.
class Probe : public Behaviour<Probe> {
 public:
  // MakeProbe sets this after AddComponent has returned, so an Awake run inside AddComponent is
  // noted with an empty tag. Tests that look for a tagged Awake add the probe under a hidden
  // parent or inside a scene builder.
  std::string tag;
  // A plain pointer to another probe, not owned. It exists so that the clone test can see which
  // references are redirected.
  Probe* partner = nullptr;
  void Awake() override { Note(tag + ".Awake"); }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void Start() override { Note(tag + ".Start"); }
  void Update() override { Note(tag + ".Update"); }
  void OnApplicationPause(bool paused) override { Note(tag + (paused ? ".Pause" : ".Resume")); }
  void Ping() { Note(tag + ".Ping"); }
  void Pong() { Note(tag + ".Pong"); }
  // Invoke stores an operation by name, and the name is turned into a member function here when
  // the call falls due. A name absent from the table runs nothing.
  bool CallOperation(std::string_view name) override {
    return CallNamed(*this, name, {{"Ping", &Probe::Ping}, {"Pong", &Probe::Pong}});
  }
  // A partner inside the cloned tree is replaced by its copy, and one outside the tree is left as
  // it is.
  void RemapReferences(const CloneMap& map) override { map.RemapInPlace(partner); }
};

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { journal = &notes; }
  // This body runs before the members are destroyed, so the journal is already null while the
  // world is torn down. A callback run at that point must not call Note.
  ~WorldTest() override { journal = nullptr; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kTicksPerFrame60);
  }
  // The object owns the probe, so the returned reference is good until that object is freed.
  Probe& MakeProbe(const std::string& tag, GameObject* parent = nullptr) {
    GameObject& object = world.CreateObject(tag, parent);
    Probe& probe = object.AddComponent<Probe>();
    probe.tag = tag;
    return probe;
  }
  // Counts whole-string matches, so the tag has to be part of what is asked for.
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(notes.begin(), notes.end(), what));
  }

  std::vector<std::string> notes;
  World world{Services{}};
};

// 30 frames of 10000 ticks make 300000, the same integer as half a second, so no rounding error
// builds up over the frames.
TEST_F(WorldTest, ThirtyFramesAreExactlyHalfASecond) {
  Step(30);
  EXPECT_EQ(world.Now(), ToTicks(0.5));
  EXPECT_EQ(world.FrameCount(), 30);
}

TEST_F(WorldTest, LifecycleFollowsVisibilityThroughTheHierarchy) {
  world.LoadSceneNow("none");  // unknown scene: logged, nothing happens
  GameObject& parent = world.CreateObject("parent");
  parent.SetActive(false);
  Probe& child = MakeProbe("child", &parent);
  child.tag = "child";
  EXPECT_TRUE(notes.empty()) << "no Awake while the parent is hidden";

  parent.SetActive(true);
  EXPECT_EQ(notes, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  notes.clear();
  // Start is held back until the first frame after the component became active, and it comes
  // before that frame's Update.
  Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"child.Start", "child.Update"}));
  notes.clear();

  parent.SetActive(false);
  parent.SetActive(false);  // no change, no second call
  Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"child.OnDisable"}));
  notes.clear();
  parent.SetActive(true);
  Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"child.OnEnable", "child.Update"})) << "Start runs once";

  notes.clear();
  child.SetEnabled(false);
  Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"child.OnDisable"}));

  notes.clear();
  world.ApplicationPause(true);
  EXPECT_TRUE(notes.empty()) << "a disabled component hears nothing";
  child.SetEnabled(true);
  world.ApplicationPause(true);
  // Enabling the child again has also noted an OnEnable, so this counts the pause alone and does
  // not compare the whole journal.
  EXPECT_EQ(Count("child.Pause"), 1);
}

TEST_F(WorldTest, FrameRunsStartUpdateCallsRoutinesInThatOrder) {
  struct Ordered : Behaviour<Ordered> {
    bool started = false;
    void Start() override { Note("Start"); }
    void Update() override {
      Note("Update");
      if (!started) {
        started = true;
        // Due at the current time. The call pass comes after the updates, so the call still runs
        // in this frame.
        Invoke("Call", 0.0);
        // StartRoutine runs the body at once up to its first wait. That is why "Routine begins"
        // precedes "Call", although the call was requested first.
        StartRoutine(Body());
      }
    }
    Routine Body() {
      Note("Routine begins");
      co_await WaitSeconds(0.0);
      Note("Routine resumes");
    }
    void Call() {
      Note("Call");
      Invoke("Again", 0.0);
    }
    void Again() { Note("Again"); }
    bool CallOperation(std::string_view name) override {
      return CallNamed(*this, name, {{"Call", &Ordered::Call}, {"Again", &Ordered::Again}});
    }
  };
  world.CreateObject("o").AddComponent<Ordered>();
  Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"Start", "Update", "Routine begins", "Call"}))
      << "a call due now runs in this frame's call pass; a zero wait never resumes the same frame";
  notes.clear();
  Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"Update", "Again", "Routine resumes"}))
      << "a call added during the call pass waits for the next pass";
}

// A Start may hide or free components waiting to start in the same pass: those do not start,
// and one hidden starts once it is shown again.
TEST_F(WorldTest, AStartThatHidesOrFreesOthersKeepsThemFromStarting) {
  struct Starter : Behaviour<Starter> {
    GameObject* toHide = nullptr;
    void Start() override {
      Note("starter.Start");
      toHide->SetActive(false);
      // Loads a scene in the middle of the start pass, which frees the probe "doomed" while it is
      // still queued to start.
      GetWorld().LoadSceneNow("empty");
    }
  };
  world.RegisterScene("empty", [](World&) {});
  GameObject& starter = world.CreateObject("starter");
  // The starter loads a scene from its own Start, so it must outlive that load. The hidden probe
  // is kept too, so that it can be shown again later.
  starter.dontDestroyOnLoad = true;
  Starter& first = starter.AddComponent<Starter>();
  Probe& hidden = MakeProbe("hidden");
  hidden.Object().dontDestroyOnLoad = true;
  first.toHide = &hidden.Object();
  MakeProbe("doomed");
  // Drops what was noted while the probes were set up, leaving the frame's own notes.
  notes.clear();

  Step();
  EXPECT_EQ(notes, (std::vector<std::string>{"starter.Start", "hidden.OnDisable", "doomed.OnDisable"}));
  notes.clear();
  hidden.Object().SetActive(true);
  Step();
  // Being shown again brings OnEnable and the Start that was held back, but no second Awake.
  EXPECT_EQ(notes, (std::vector<std::string>{"hidden.OnEnable", "hidden.Start", "hidden.Update"}));
}

// Traced in ticks: 0.5 s is 300000, reached exactly at frame 30. Another 0.01 s puts the deadline
// at 306000, which frame 30 has not reached and frame 31, at 310000, has passed. WaitFrame then
// gives frame 32.
TEST_F(WorldTest, WaitsFireInTheFirstFrameThatReachesTheirDeadline) {
  struct Timed : Behaviour<Timed> {
    std::vector<std::int64_t> frames;
    bool flag = false;
    Routine Body() {
      co_await WaitSeconds(0.5);  // exactly frame 30
      frames.push_back(GetWorld().FrameCount());
      co_await WaitSeconds(0.01);  // less than a frame: the next one
      frames.push_back(GetWorld().FrameCount());
      co_await WaitFrame();
      frames.push_back(GetWorld().FrameCount());
      co_await WaitUntil([this] { return flag; });
      frames.push_back(GetWorld().FrameCount());
    }
  };
  Timed& timed = world.CreateObject("o").AddComponent<Timed>();
  timed.StartRoutine(timed.Body());
  // Runs well past frame 32 with the flag still false, so the fourth entry must be missing. The
  // flag is set after frame 40 and first seen in frame 41.
  Step(40);
  EXPECT_EQ(timed.frames, (std::vector<std::int64_t>{30, 31, 32}));
  timed.flag = true;
  Step();
  EXPECT_EQ(timed.frames.back(), 41);
}

TEST_F(WorldTest, AWaitedRoutineWakesItsWaiterInTheSamePass) {
  struct Nested : Behaviour<Nested> {
    std::int64_t childEnd = 0, parentResume = 0;
    Routine Child() {
      co_await WaitSeconds(0.1);
      childEnd = GetWorld().FrameCount();
    }
    Routine Parent() {
      // The child runs to its own wait inside StartRoutine, and the parent then waits on the
      // returned reference. 0.1 s is 60000 ticks, so both finish in frame 6; a wake-up left to the
      // next pass would give the parent 7.
      co_await WaitFor(StartRoutine(Child()));
      parentResume = GetWorld().FrameCount();
    }
  };
  Nested& nested = world.CreateObject("o").AddComponent<Nested>();
  nested.StartRoutine(nested.Parent());
  Step(10);
  EXPECT_EQ(nested.childEnd, 6);
  EXPECT_EQ(nested.parentResume, 6);
}

TEST_F(WorldTest, RoutinesStopWhenTheirObjectIsHiddenOrDestroyed) {
  struct Looper : Behaviour<Looper> {
    int steps = 0;
    bool hideSelf = false;
    Routine Body() {
      for (;;) {
        // The wait comes before the count, so starting the routine adds no step and three frames
        // give exactly three.
        co_await WaitFrame();
        ++steps;
        // Hiding its own object mid-step finishes the step and stops at the next wait.
        if (hideSelf) Object().SetActive(false);
        Note("step done");
      }
    }
  };
  Looper& a = world.CreateObject("a").AddComponent<Looper>();
  a.StartRoutine(a.Body());
  Step(3);
  EXPECT_EQ(a.steps, 3);
  a.hideSelf = true;
  Step(3);
  EXPECT_EQ(a.steps, 4);
  // Three ordinary steps plus the one that hid the object: its note comes after SetActive(false),
  // so a fourth note proves that the step ran to its end.
  EXPECT_EQ(Count("step done"), 4);
  a.Object().SetActive(true);
  Step(2);
  EXPECT_EQ(a.steps, 4) << "a stopped routine does not come back";

  Looper& b = world.CreateObject("b").AddComponent<Looper>();
  RoutineRef ref = b.StartRoutine(b.Body());
  EXPECT_TRUE(b.IsRunning(ref));
  world.Destroy(b.Object());
  Step(3);
  // Looks the object up by name through the world, because the reference b must not be used once
  // its object has been freed.
  EXPECT_EQ(world.Find("b"), nullptr);

  Looper& c = world.CreateObject("c").AddComponent<Looper>();
  c.Object().SetActive(false);
  RoutineRef refused = c.StartRoutine(c.Body());
  EXPECT_FALSE(world.IsRoutineRunning(refused)) << "hidden objects cannot start routines";
}

TEST_F(WorldTest, DelayedCallsRunHiddenInDueOrderAndDieWithTheirObject) {
  Probe& p = MakeProbe("p");
  // Queued before the call that is due sooner, so running in order of insertion would fail the
  // counts below.
  p.Invoke("Pong", 0.5);
  p.Invoke("Ping", 0.25);
  // No such operation is in the probe's table. When it falls due it yields the single warning
  // counted below and does not stop the other calls.
  p.Invoke("Nope", 0.25);
  p.Object().SetActive(false);
  std::vector<std::string> warnings;
  // The sink refers to the local list of warnings, so it has to be removed before the test ends.
  int sink = Log::AddSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  // Frame 14 stands at 140000 ticks, short of the 150000 that 0.25 s needs.
  Step(14);
  EXPECT_EQ(Count("p.Ping"), 0);
  Step(1);
  EXPECT_EQ(Count("p.Ping"), 1) << "0.25 s is frame 15";
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(p.IsInvoking("Pong"));
  Step(15);
  EXPECT_EQ(Count("p.Pong"), 1);
  Log::RemoveSink(sink);

  Probe& q = MakeProbe("q");
  q.Invoke("Ping", 0.1);
  world.Destroy(q.Object());
  // Ten frames go well past the sixth, where 0.1 s falls due, so a call that was still pending
  // would have run.
  Step(10);
  EXPECT_EQ(Count("q.Ping"), 0);

  Probe& r = MakeProbe("r");
  r.Invoke("Ping", 0.1);
  r.CancelInvoke();
  Step(10);
  EXPECT_EQ(Count("r.Ping"), 0);
}

TEST_F(WorldTest, AComponentsWeakPointerIsTheOneItsObjectHoldsAndExpiresWithIt) {
  Probe loose;
  EXPECT_TRUE(loose.Weak().expired()) << "no object holds it";
  Probe& a = MakeProbe("a");
  // A second component of the same type on one object: finding the target by type alone could
  // deliver the call below to the wrong probe.
  Probe& b = a.Object().AddComponent<Probe>();
  b.tag = "b";
  EXPECT_EQ(a.Weak().lock().get(), &a);
  EXPECT_EQ(b.Weak().lock().get(), &b);
  b.Invoke("Ping", 0.1);
  Step(10);
  EXPECT_EQ(Count("b.Ping"), 1);
  EXPECT_EQ(Count("a.Ping"), 0) << "the call goes to the component that made it";

  // Taken before the destruction, since b itself may not be touched afterwards.
  const std::weak_ptr<Component> weak = b.Weak();
  world.Destroy(a.Object());
  Step();
  EXPECT_TRUE(weak.expired());
}

TEST_F(WorldTest, CloneCopiesTheTreeAndRemapsInnerReferences) {
  GameObject& templ = world.CreateObject("template");
  // Hidden before anything is added, so the template's own probes never wake and the single Awake
  // counted at the end belongs to the copy.
  templ.SetActive(false);
  Probe& outer = MakeProbe("outer", &templ);
  Probe& inner = MakeProbe("inner", &outer.Object());
  Probe& outside = MakeProbe("outside");
  // One reference within the tree and one leading out of it, to cover both outcomes of remapping.
  outer.partner = &inner;
  inner.partner = &outside;
  templ.position = {3, 4, 0};
  GameObject& holder = world.CreateObject("holder");
  notes.clear();

  // The holder is visible, so the copy stays silent because of its own active flag, which was
  // copied from the template.
  GameObject& copy = world.Clone(templ, &holder);
  EXPECT_EQ(copy.Path(), "holder/template");
  EXPECT_FALSE(copy.ActiveSelf()) << "a hidden template gives a hidden copy";
  EXPECT_TRUE(notes.empty());
  copy.SetActive(true);
  auto* outerCopy = copy.Find("outer")->GetComponent<Probe>();
  auto* innerCopy = copy.Find("outer/inner")->GetComponent<Probe>();
  ASSERT_NE(outerCopy, nullptr);
  EXPECT_NE(outerCopy, &outer);
  EXPECT_EQ(outerCopy->partner, innerCopy);
  EXPECT_EQ(innerCopy->partner, &outside) << "references outside the copy stay";
  EXPECT_EQ(copy.position, (Vec3{3, 4, 0}));
  EXPECT_EQ(Count("outer.Awake"), 1);
}

TEST_F(WorldTest, SceneLoadsKeepSurvivorsAndRebuild) {
  int builds = 0;
  world.RegisterScene("GamePlay", [&](World& w) {
    ++builds;
    Probe& p = w.CreateObject("board").AddComponent<Probe>();
    p.tag = "board";
    EXPECT_TRUE(notes.empty() || notes.back() != "board.Awake") << "Awake waits for the builder";
  });
  world.LoadSceneNow("GamePlay");
  Probe& sound = MakeProbe("sound");
  sound.Object().dontDestroyOnLoad = true;
  EXPECT_EQ(Count("board.Awake"), 1);
  // Kept to compare addresses while the deferred load is pending. It must not be followed after
  // the next frame, which frees the old board.
  GameObject* firstBoard = world.Find("board");

  world.LoadScene("GamePlay");
  EXPECT_EQ(world.Find("board"), firstBoard) << "deferred to the end of the frame";
  Step();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Count("board.OnDisable"), 1);
  EXPECT_EQ(Count("board.Awake"), 2);
  EXPECT_NE(world.Find("sound"), nullptr);
  // The rebuilt board and the surviving sound; the first board is gone.
  EXPECT_EQ(world.Roots().size(), 2u);
}

// A callback of a walk over a hidden tree may free objects the walk has yet to reach; they
// still hear their OnDisable once, and go when the walk ends.
TEST_F(WorldTest, ASceneLoadedWhileATreeHidesFreesItAfterTheWalk) {
  struct SceneSwitch : Behaviour<SceneSwitch> {
    // Runs inside the walk that is hiding the panel, before the walk has reached "second".
    void OnDisable() override { GetWorld().LoadSceneNow("next"); }
  };
  world.RegisterScene("next", [&](World&) { MakeProbe("fresh"); });
  GameObject& panel = world.CreateObject("panel");
  world.CreateObject("first", &panel).AddComponent<SceneSwitch>();
  MakeProbe("second", &panel);
  notes.clear();
  // The panel is freed during SetActive, so the reference to it is dead afterwards and its end has
  // to be observed through a weak pointer.
  const std::weak_ptr<GameObject> weakPanel = panel.weak_from_this();

  panel.SetActive(false);
  // The new scene is built completely inside the first child's OnDisable, so its notes come before
  // that of the second child.
  EXPECT_EQ(notes, (std::vector<std::string>{"fresh.Awake", "fresh.OnEnable", "second.OnDisable"}));
  EXPECT_TRUE(weakPanel.expired());
  ASSERT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(world.Roots().front()->Name(), "fresh");
}

TEST_F(WorldTest, PostedWorkRunsFirstInTheNextFrame) {
  if (!support::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";
  Probe& p = MakeProbe("p");
  Step();
  notes.clear();
  // The worker only queues the function, and Note runs later within Step. Joining first makes sure
  // it is queued before the frame begins and that no two threads touch the journal at once.
  std::thread worker([&] { world.Post([] { Note("posted"); }); });
  worker.join();
  Step();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.front(), "posted");
  (void)p;
}

TEST_F(WorldTest, PointerEventsArriveAtTheNextFrame) {
  world.Input().Queue(Pointer::EventKind::Down, {10, 20});
  EXPECT_FALSE(world.Input().PressedThisFrame());
  Step();
  EXPECT_TRUE(world.Input().PressedThisFrame());
  EXPECT_TRUE(world.Input().Held());
  // Both events are taken in by one frame, which ends with the last position and with the press
  // flag of the frame before cleared.
  world.Input().Queue(Pointer::EventKind::Move, {30, 40});
  world.Input().Queue(Pointer::EventKind::Up, {30, 40});
  Step();
  EXPECT_FALSE(world.Input().PressedThisFrame());
  EXPECT_TRUE(world.Input().ReleasedThisFrame());
  EXPECT_EQ(world.Input().Position(), (Vec2{30, 40}));
  world.Input().Queue(Pointer::EventKind::Down, {1, 1});
  world.Input().Queue(Pointer::EventKind::Up, {1, 1});
  Step();
  EXPECT_TRUE(world.Input().PressedThisFrame());
  EXPECT_TRUE(world.Input().ReleasedThisFrame());
  EXPECT_FALSE(world.Input().Held()) << "a press and release in one frame end released";
}

// Timers of every kind, each noting the frame and the clock when it fires.
class Timers : public Behaviour<Timers> {
 public:
  // Not owned. While it is null, Mark writes nothing, which lets a component outlive the list it
  // wrote to.
  std::vector<std::string>* log = nullptr;
  void Mark(const std::string& what) {
    if (log) log->push_back(what + " @" + std::to_string(GetWorld().FrameCount()) + "/" + std::to_string(GetWorld().Now()));
  }
  void Ping() {
    Mark("ping");
    // The tween's end is marked as well, so the comparison covers tweens along with calls, waits
    // and delayed destruction.
    GetWorld().Tweens().Move(Object(), {100, 0, 0}, 0.5, Ease::Linear, [this] { Mark("moved"); });
  }
  bool CallOperation(std::string_view name) override { return CallNamed(*this, name, {{"Ping", &Timers::Ping}}); }
  void OnDisable() override { Mark("hidden"); }
  Routine Body() {
    co_await WaitSeconds(0.3);
    Mark("wait 0.3");
    co_await WaitSeconds(0.004);  // under a frame: the next one
    Mark("wait 0.004");
    co_await WaitSeconds(1.7);
    Mark("wait 1.7");
    // Routines resume after the frame's call pass, so this ping runs in the following frame,
    // though its delay is zero.
    Invoke("Ping", 0.0);
  }
};

// Runs `frames` frames of the script: every one, or sleeping through the quiet ones as the
// desktop loop does. Returns the frames that ran.
int RunTimers(World& world, std::vector<std::string>& log, bool sleep) {
  Timers& timers = world.CreateObject("timers").AddComponent<Timers>();
  timers.log = &log;
  timers.Invoke("Ping", 0.25);
  timers.StartRoutine(timers.Body());
  GameObject& spark = world.CreateObject("spark");
  spark.AddComponent<Timers>().log = &log;
  // The spark has no timer of its own; its OnDisable marks the moment when the delayed destruction
  // takes place.
  world.Destroy(spark, 1.2);
  int ran = 0;
  // Counts skipped and executed frames alike, so both modes cover the same 300 frames of game
  // time.
  for (std::int64_t left = 300; left > 0;) {
    if (sleep) {
      // Limited to what is left, since a world with nothing pending answers kForeverQuiet.
      const std::int64_t skip = std::min(world.QuietFrames(kTicksPerFrame60), left);
      world.SkipFrames(skip, kTicksPerFrame60);
      left -= skip;
      if (left == 0) break;
    }
    world.Frame(kTicksPerFrame60);
    --left;
    ++ran;
  }
  // Adds the final frame number and clock, so a skip that let the two drift apart would show even
  // after the last timer.
  log.push_back("end @" + std::to_string(world.FrameCount()) + "/" + std::to_string(world.Now()));
  // The list belongs to the caller and may be gone before the world is, so the component is
  // detached from it.
  timers.log = nullptr;
  return ran;
}

TEST_F(WorldTest, ASleepingLoopRunsEveryTimerInTheFrameItFallsDueIn) {
  std::vector<std::string> stepped;
  std::vector<std::string> slept;
  // A second world, so both runs start at frame zero and their marks can be compared as text.
  World other{Services{}};
  EXPECT_EQ(RunTimers(world, stepped, false), 300);
  const int ran = RunTimers(other, slept, true);
  EXPECT_EQ(slept, stepped);
  EXPECT_LT(ran, 100) << "the quiet frames between the timers were slept through";
  EXPECT_EQ(stepped.front(), "ping @15/150000");
}

TEST_F(WorldTest, FramesAreNotQuietWhileSomethingWorksEveryFrame) {
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), World::kForeverQuiet);
  Probe& polling = MakeProbe("polling");  // has an Update of its own
  Step();
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), 0);
  polling.SetEnabled(false);
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), World::kForeverQuiet);

  struct Waiting : Behaviour<Waiting> {
    bool flag = false;
    Routine Body() { co_await WaitUntil([this] { return flag; }); }
  };
  Waiting& waiting = world.CreateObject("waiting").AddComponent<Waiting>();
  Step();
  waiting.StartRoutine(waiting.Body());
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), 0) << "a condition is tested every frame";
  waiting.flag = true;
  Step();
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), World::kForeverQuiet);

  world.Tweens().Scale(waiting.Object(), {2, 2, 2}, 0.1, Ease::Linear);
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), 0);
  // The tween lasts 0.1 s, or six frames; seven leave it finished, so it cannot be the cause of
  // the next answer.
  Step(7);
  world.Input().Queue(Pointer::EventKind::Down, {1, 1});
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), 0) << "input waits for a frame";
  Step();
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), 0) << "the frame after input may react to it";
  Step();
  world.Post([] {});
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), 0);
  Step();
  // Its deadline is all that matters here, as the test ends before a frame would run it.
  waiting.Invoke("Nothing", 0.1);
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), 5) << "0.1 s away: frame 6 runs it";
  // Asks for 50 but moves on by 5, leaving the frame with the deadline to be run normally.
  world.SkipFrames(50, kTicksPerFrame60);
  EXPECT_EQ(world.QuietFrames(kTicksPerFrame60), 0) << "skipping stops short of the deadline";
}

// With a canvas scale of 0.5 the board lands at 540 + 100 * 0.5 = 590 and 960 - 200 * 0.5 = 860.
// The tile's offset of 10 is doubled by the board and halved by the canvas, which gives 600 and
// 850.
TEST_F(WorldTest, ScreenPositionsFollowLayoutAndParentScale) {
  world.SetCanvasScale(0.5f);
  GameObject& board = world.CreateObject("board");
  board.position = {100, 200, 0};
  GameObject& tile = world.CreateObject("tile", &board);
  tile.position = {10, 10, 0};
  board.scale = {2, 2, 1};
  // Default screen 1080 x 1920: centre (540, 960); y grows downwards on the screen.
  EXPECT_EQ(board.ScreenPosition(), (Vec2{590, 860}));
  EXPECT_EQ(tile.ScreenPosition(), (Vec2{600, 850}));
  // Deeper, with scales that round: the children's frame places each child to the bit.
  GameObject& row = world.CreateObject("row", &tile);
  // Fractions that binary floats cannot hold exactly, so a different order of multiplying could
  // change the last bit.
  row.scale = {1.1f, 0.7f, 1};
  row.position = {3.3f, -7.7f, 0};
  // Taken once and used for every child below. The comparison is exact, so At has to round just as
  // ScreenPosition does.
  const GameObject::ChildFrame frame = row.ScreenFrameOfChildren();
  for (Vec3 at : {Vec3{0.1f, 0.2f, 0}, Vec3{-13.37f, 42.5f, 0}, Vec3{1e3f, -1e-3f, 0}}) {
    GameObject& child = world.CreateObject("child", &row);
    child.position = at;
    EXPECT_EQ(frame.At(at), child.ScreenPosition());
  }
}

}  // namespace
}  // namespace engine

#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/routine.hpp"
#include "engine/time.hpp"
#include "engine/tween.hpp"

namespace engine {

class AudioDevice;
class HapticsDevice;
class Platform;
class PreferenceStore;

// Draws the scene at the end of a frame; the headless backend has none.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void Present(World& world) = 0;
};

struct Services {
  PreferenceStore* prefs = nullptr;
  AudioDevice* audio = nullptr;
  HapticsDevice* haptics = nullptr;
  Platform* platform = nullptr;
  Presenter* presenter = nullptr;
};

// Owns the objects of the running scene and drives one game clock. Everything runs on the
// thread that calls Frame, except Post, which any thread may call.
class World {
 public:
  explicit World(Services services);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  PreferenceStore& Prefs() const { return *services_.prefs; }
  AudioDevice& Audio() const { return *services_.audio; }
  HapticsDevice& Haptics() const { return *services_.haptics; }
  Platform& GetPlatform() const { return *services_.platform; }
  Pointer& Input() { return pointer_; }
  TweenRunner& Tweens() { return tweens_; }

  // Clock.
  Ticks Now() const { return now_; }
  double Time() const { return ToSeconds(now_); }
  double DeltaTime() const { return ToSeconds(delta_); }
  std::int64_t FrameCount() const { return frame_; }

  // Screen in logical pixels and the factor from layout units to pixels.
  Vec2 ScreenSize() const;
  float CanvasScale() const { return canvasScale_; }
  void SetCanvasScale(float scale) { canvasScale_ = scale; }

  // Objects.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A deep copy of an object and its components under `parent`, references within the copy
  // pointing into the copy.
  GameObject& Clone(const GameObject& original, GameObject* parent);
  // At the end of this frame, or in the first frame `seconds` later.
  void Destroy(GameObject& object, double seconds = 0.0);
  GameObject* Find(std::string_view path) const;
  const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }

  // Scenes: a builder creates a scene's objects; lifecycle calls wait until it returns.
  void RegisterScene(std::string name, std::function<void(World&)> builder);
  // Deferred to the end of the frame; destroys every root not marked to survive.
  void LoadScene(std::string name);
  // Immediately, for start-up and tests.
  void LoadSceneNow(const std::string& name);

  // Runs one frame of `delta` ticks, in the engine's fixed order.
  void Frame(Ticks delta);
  // How many of the next frames of `delta` ticks would do nothing at all: none while anything
  // works every frame (an Update, a tween, an animation, a routine waiting for a frame or a
  // condition, a pending start, input, posted work, a scene change); otherwise the frames
  // before the first delayed call, timed routine wait or timed destroy falls due, or
  // kForeverQuiet when none is scheduled. A loop may sleep through them (SkipFrames) and
  // still run every timer in the frame it falls due in.
  std::int64_t QuietFrames(Ticks delta) const;
  static constexpr std::int64_t kForeverQuiet = INT64_MAX;
  // Counts up to `frames` quiet frames of `delta` ticks without running them: the clock and
  // the frame count move on as if they had run. Never passes a deadline.
  void SkipFrames(std::int64_t frames, Ticks delta);
  // Thread-safe: queues work for the start of the next frame.
  void Post(std::function<void()> work);
  // The app goes to the background (true) or returns (false).
  void ApplicationPause(bool paused);

  // Something still moves (tweens, clips, particles) or a scene change is due: a frame must
  // be drawn. Components that animate over time ask for steps with KeepAnimating.
  bool AnimationPending() const;
  void KeepAnimating(Component& component);

  // Internal hooks for Component; not for game code.
  void ScheduleCall(Component& component, std::string_view operation, double seconds);
  void CancelCalls(const Component& component);
  bool HasCall(const Component& component, std::string_view operation) const;
  RoutineRef AdoptRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineRef routine);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(RoutineRef routine) const;
  void Register(Component& component);
  void Forget(Component& component);
  void SyncLifecycle(Component& component);
  void SyncLifecycleTree(GameObject& object);
  bool LifecycleSuspended() const { return suspendLifecycle_ > 0; }

 private:
  friend class GameObject;
  struct DelayedCall {
    Ticks due;
    std::uint64_t sequence;
    std::weak_ptr<Component> target;
    // Into operationNames_, so a call moves as cheaply as a number while its list closes up.
    std::string_view operation;
  };
  struct RoutineEntry {
    std::uint64_t id;
    Routine::Handle handle;
    Component* owner;
    Ticks deadline = 0;
    std::int64_t frameBegan = 0;
    bool running = false;
    bool stopped = false;
  };
  struct PendingDestroy {
    Ticks due;
    std::weak_ptr<GameObject> object;
  };

  void ShowToUpdates(Component& component);
  void HideFromUpdates(const Component& component);
  void StopWaitingForStart(const Component& component);
  void RunPosted();
  void RunStarts();
  void RunUpdates();
  void RunDelayedCalls();
  void RunRoutines();
  void RunAnimations();
  void ApplyDestroys();
  void ApplySceneLoad();

  void ResumeRoutine(std::size_t index);
  void ArmWait(RoutineEntry& entry);
  bool WaitOver(const RoutineEntry& entry) const;
  void FinishRoutinesAndWake(std::uint64_t finishedId);
  void DestroyNow(GameObject& object);
  // Syncs the object's components, then refreshes its children (or syncs the whole tree).
  void WalkLifecycle(GameObject& object, bool wholeTree);
  void DetachFromParent(GameObject& object);
  void CloneInto(const GameObject& original, GameObject& copy, CloneMap& map,
                 std::vector<std::pair<Component*, Component*>>& components);
  void ForEachObject(const std::function<void(GameObject&)>& visit);
  bool WorksEveryFrame() const;
  // The earliest timed deadline, or kForeverQuiet ticks.
  Ticks NextDeadline() const;

  Services services_;
  Pointer pointer_;
  Ticks now_ = 0;
  Ticks delta_ = 0;
  std::int64_t frame_ = 0;
  float canvasScale_ = 1.0f;
  TweenRunner tweens_{now_};
  int suspendLifecycle_ = 0;
  // The children lifecycle walks have yet to visit, the innermost walk's last; the objects
  // destroyed while one runs.
  std::vector<GameObject*> walkStack_;
  std::vector<std::shared_ptr<GameObject>> destroyedDuringWalk_;
  int walkDepth_ = 0;

  std::vector<std::shared_ptr<GameObject>> roots_;
  // Shown components that receive Update, in creation order; hidden and disabled ones leave
  // it, so a frame passes over none of them. A slot emptied during the pass goes after it.
  struct UpdateSlot {
    std::uint64_t order;
    Component* component;
  };
  std::vector<UpdateSlot> updateList_;
  // The first slot of `order` or later.
  std::vector<UpdateSlot>::iterator FirstUpdateSlotFrom(std::uint64_t order);
  std::uint64_t nextUpdateOrder_ = 1;
  bool updating_ = false;
  std::size_t updateCursor_ = 0;
  // Shown components that have not started, in the order they were shown; one hidden again
  // leaves (a slot emptied during the start pass goes after it) and comes back when shown.
  std::vector<Component*> pendingStart_;
  bool starting_ = false;
  std::vector<std::weak_ptr<Component>> animating_;

  // The earliest due time of the calls and destroys is kept (never later than the true one,
  // none: kForeverQuiet), so the frames before it pass over their lists at once.
  std::vector<DelayedCall> delayedCalls_;
  // The names calls have been scheduled under: a program's own few, kept for the world's life.
  std::set<std::string, std::less<>> operationNames_;
  // The calls of one pass, kept so that a pass allocates nothing.
  std::vector<DelayedCall> dueCalls_;
  Ticks earliestCall_ = kForeverQuiet;
  std::uint64_t nextCallSequence_ = 1;
  std::vector<RoutineEntry> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<PendingDestroy> destroys_;
  Ticks earliestDestroy_ = kForeverQuiet;

  std::map<std::string, std::function<void(World&)>, std::less<>> scenes_;
  std::optional<std::string> pendingScene_;

  mutable std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::atomic<bool> anyPosted_{false};
};

}  // namespace engine

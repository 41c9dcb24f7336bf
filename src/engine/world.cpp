/*
 * Owns the object tree and runs a frame's work in order: posted work, starts, updates, delayed
 * calls, routines, animations, destroys, a scene load, then presentation. Frame moves the tick
 * clock against which deadlines are held; QuietFrames and SkipFrames jump over frames in which
 * nothing is due. Callbacks may add, hide or destroy objects in the middle of a pass, so the
 * passes go by index, empty a slot instead of erasing it, or work on copies. SyncLifecycle calls
 * Awake, OnEnable and OnDisable, and suspendLifecycle_ holds it back while a clone or scene is
 * being built.
 */
#include "engine/world.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/services.hpp"

namespace engine {

World::World(Services services) : services_(services) {}

World::~World() {
  // Components forget themselves in their destructors; destroy them while the lists exist.
  ++suspendLifecycle_;
  // Moved out first, so the member list is already empty while the objects' destructors run.
  // Routine frames still held are destroyed after that.
  auto roots = std::move(roots_);
  roots.clear();
  for (auto& entry : routines_) {
    if (entry.handle) entry.handle.destroy();
  }
}

Vec2 World::ScreenSize() const {
  // Without a platform service the screen counts as 1080 by 1920, so layout still has a size to
  // work with.
  return services_.platform ? services_.platform->ScreenSize() : Vec2{1080.0f, 1920.0f};
}

// ---- objects ----------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  object->parent_ = parent;
  object->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  (parent ? parent->children_ : roots_).push_back(object);
  // The tree's shared pointer owns the object, so the reference stays good when the sibling list
  // grows, until the object is destroyed.
  return *object;
}

GameObject& World::Clone(const GameObject& original, GameObject* parent) {
  // Holds Awake and OnEnable back until the whole copy exists and its references point into the
  // copy. It is a counter, so a clone made inside a scene builder stays asleep until LoadSceneNow
  // wakes the scene.
  ++suspendLifecycle_;
  GameObject& copy = CreateObject(original.Name(), parent);
  CloneMap map;
  std::vector<std::pair<Component*, Component*>> components;
  CloneInto(original, copy, map, components);
  for (auto& [from, to] : components) to->RemapReferences(map);
  --suspendLifecycle_;
  SyncLifecycleTree(copy);
  return copy;
}

void World::CloneInto(const GameObject& original, GameObject& copy, CloneMap& map,
                      std::vector<std::pair<Component*, Component*>>& components) {
  map.Add(&original, &copy);
  copy.position = original.position;
  copy.scale = original.scale;
  copy.size = original.size;
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ =
      original.activeSelf_ && (copy.parent_ ? copy.parent_->activeInHierarchy_ : true);
  // As many as the original's, not the next power of two: a clone is made many times over.
  copy.components_.reserve(original.components_.size());
  copy.children_.reserve(original.children_.size());
  for (const auto& component : original.components_) {
    std::shared_ptr<Component> cloned = component->Clone();
    // The cast to void gives the address of the complete object, so the map's key does not depend
    // on which base class a pointer was held through.
    map.Add(dynamic_cast<const void*>(component.get()), dynamic_cast<void*>(cloned.get()));
    components.emplace_back(component.get(), cloned.get());
    copy.Attach(std::move(cloned));
  }
  for (const auto& child : original.children_) {
    // CreateObject takes the active state from the parent alone; the recursive call then corrects
    // it with the original's own switch.
    GameObject& childCopy = CreateObject(child->Name(), &copy);
    CloneInto(*child, childCopy, map, components);
  }
}

// Only notes the request, weakly, so an object that goes earlier by another way is no problem.
// With 0 seconds it is due at the next ApplyDestroys, at the end of the running frame if called
// during its updates.
void World::Destroy(GameObject& object, double seconds) {
  const Ticks due = now_ + ToTicks(seconds);
  destroys_.push_back({due, object.weak_from_this()});
  earliestDestroy_ = std::min(earliestDestroy_, due);
}

GameObject* World::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != rootName || root->Destroyed()) continue;
    if (slash == std::string_view::npos) return root.get();
    // For "Menu/Rows" the root must be named Menu and the rest is searched below it. When one root
    // of that name lacks the rest, the next root of the same name is tried.
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::DetachFromParent(GameObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](const auto& p) { return p.get() == &object; });
  if (it != siblings.end()) siblings.erase(it);
}

void World::DestroyNow(GameObject& object) {
  if (object.destroyed_) return;
  // The parent's list may hold the last owning pointer, and DetachFromParent erases it; this share
  // keeps the object alive until the end of the function.
  std::shared_ptr<GameObject> keep = object.shared_from_this();
  // Set before the callbacks that hiding can set off, so a second DestroyNow from one of them
  // returns at once.
  object.destroyed_ = true;
  object.RefreshActive(false);
  DetachFromParent(object);
  // `keep` releases the subtree, or the walk that destroyed it does when it ends; component
  // destructors forget their routines and slots.
  if (walkDepth_ > 0) destroyedDuringWalk_.push_back(std::move(keep));
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit) {
  std::function<void(GameObject&)> walk = [&](GameObject& object) {
    visit(object);
    // Copied after the visit, so children the visit adds are walked too, and the copy's shares
    // keep each child alive if a later visit removes it.
    auto children = object.children_;
    for (auto& child : children) walk(*child);
  };
  auto roots = roots_;
  for (auto& root : roots) walk(*root);
}

// ---- lifecycle ----------------------------------------------------------------------------

void World::Register(Component& component) {
  // The order is given once and kept, so a component hidden and shown again returns to its old
  // place among the updates.
  if (component.receivesUpdate_) component.updateOrder_ = nextUpdateOrder_++;
}

void World::Forget(Component& component) {
  HideFromUpdates(component);
  StopWaitingForStart(component);
  StopRoutinesOf(component);
}

std::vector<World::UpdateSlot>::iterator World::FirstUpdateSlotFrom(std::uint64_t order) {
  return std::lower_bound(updateList_.begin(), updateList_.end(), order,
                          [](const UpdateSlot& slot, std::uint64_t o) { return slot.order < o; });
}

void World::ShowToUpdates(Component& component) {
  if (!component.receivesUpdate_) return;
  auto at = FirstUpdateSlotFrom(component.updateOrder_);
  const auto index = static_cast<std::size_t>(at - updateList_.begin());
  // A component that hides and shows itself in its own Update gets a new slot at the cursor, in
  // front of its emptied one. Moving the cursor on leaves it at the empty slot, so the component
  // is not updated twice in the pass.
  updateList_.insert(at, {component.updateOrder_, &component});
  // The pass goes on with the component it was at.
  if (updating_ && index <= updateCursor_) ++updateCursor_;
}

void World::HideFromUpdates(const Component& component) {
  if (!component.receivesUpdate_) return;
  // Several slots can share the order during a pass, since emptied ones stay until it ends; the
  // loop passes over those to the live one.
  for (auto at = FirstUpdateSlotFrom(component.updateOrder_); at != updateList_.end() && at->order == component.updateOrder_; ++at) {
    if (at->component != &component) continue;
    if (updating_) {
      // Erasing here would shift the slots under RunUpdates' cursor; the emptied slot is swept out
      // when the pass ends.
      at->component = nullptr;
    } else {
      updateList_.erase(at);
    }
    return;
  }
}

void World::SyncLifecycle(Component& component) {
  if (suspendLifecycle_ > 0) return;
  GameObject& object = component.Object();
  bool active = object.ActiveInHierarchy();
  if (active && !component.awoken_) {
    // Marked before the call, as are the other flags below, so a callback that leads back here for
    // the same component does not repeat it.
    component.awoken_ = true;
    component.Awake();
  }
  // Read afresh, because Awake may have hidden the object or disabled the component.
  bool enable = object.ActiveInHierarchy() && component.enabled_;
  if (enable && !component.enableNotified_) {
    component.enableNotified_ = true;
    ShowToUpdates(component);
    // Start is called once in a component's life. One hidden before its Start leaves the queue and
    // joins it again when next shown.
    if (!component.started_) {
      pendingStart_.push_back(&component);
    }
    component.OnEnable();
  } else if (!enable && component.enableNotified_) {
    component.enableNotified_ = false;
    HideFromUpdates(component);
    StopWaitingForStart(component);
    component.OnDisable();
  }
  // Routines belong to visible objects only.
  if (!object.ActiveInHierarchy()) StopRoutinesOf(component);
}

void World::SyncLifecycleTree(GameObject& object) { WalkLifecycle(object, true); }

// Callbacks may change the hierarchy under the walk; it goes over the components and children
// the object had when it reached them, without copying the lists each time an object is
// switched. Components are only ever added, so those are the first ones. The children are noted
// on a stack, and an object destroyed while a walk runs is kept until the outermost walk ends,
// so that none it noted is freed under it.
void World::WalkLifecycle(GameObject& object, bool wholeTree) {
  struct Depth {
    World& world;
    explicit Depth(World& w) : world(w) { ++world.walkDepth_; }
    ~Depth() {
      if (--world.walkDepth_ == 0 && !world.destroyedDuringWalk_.empty()) {
        // Taken into a local before the objects are freed, so the member list is already empty
        // when their destructors run.
        auto destroyed = std::move(world.destroyedDuringWalk_);
        world.destroyedDuringWalk_.clear();
      }
    }
  } depth(*this);
  const std::size_t componentCount = object.components_.size();
  for (std::size_t i = 0; i < componentCount; ++i) SyncLifecycle(*object.components_[i]);
  // This call owns the stack from `base` to `end`. Nested walks push above it and cut back to
  // their own base, and indexes are used because the growing vector may move.
  const std::size_t base = walkStack_.size();
  for (const auto& child : object.children_) walkStack_.push_back(child.get());
  const std::size_t end = walkStack_.size();
  for (std::size_t i = base; i < end; ++i) {
    GameObject& child = *walkStack_[i];
    if (wholeTree) {
      WalkLifecycle(child, true);
    } else {
      // The parent's state is read again for each child, since a callback of an earlier child may
      // have switched the parent.
      child.RefreshActive(object.activeInHierarchy_);
    }
  }
  walkStack_.resize(base);
}

// ---- scenes -----------------------------------------------------------------------------

void World::RegisterScene(std::string name, std::function<void(World&)> builder) {
  scenes_.insert_or_assign(std::move(name), std::move(builder));
}

// Only the latest request of a frame counts; it is carried out after the destroys, when no pass is
// running.
void World::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void World::LoadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::Error("Scene '" + name + "' is not registered");
    return;
  }
  {
    // The old scene is gone before the new one wakes, so its singletons can re-register.
    auto roots = roots_;
    for (auto& root : roots) {
      if (!root->dontDestroyOnLoad) DestroyNow(*root);
    }
  }
  // Roots that outlive the change stand before this index, so only those the builder appends are
  // woken below.
  std::size_t firstNew = roots_.size();
  ++suspendLifecycle_;
  it->second(*this);
  --suspendLifecycle_;
  // Waking runs callbacks that may create or destroy roots, so the loop goes over its own owning
  // list.
  auto created = std::vector<std::shared_ptr<GameObject>>(roots_.begin() + static_cast<long>(firstNew), roots_.end());
  for (auto& root : created) SyncLifecycleTree(*root);
}

// ---- frame ------------------------------------------------------------------------------

void World::Frame(Ticks delta) {
  // Runs before the clock moves, so a delay scheduled by posted work counts from the previous
  // frame's time.
  RunPosted();
  delta_ = delta;
  now_ += delta;
  ++frame_;
  pointer_.BeginFrame();
  RunStarts();
  RunUpdates();
  RunDelayedCalls();
  RunRoutines();
  RunAnimations();
  ApplyDestroys();
  ApplySceneLoad();
  if (services_.presenter) services_.presenter->Present(*this);
}

std::int64_t World::QuietFrames(Ticks delta) const {
  if (delta <= 0 || WorksEveryFrame()) return 0;
  const Ticks deadline = NextDeadline();
  if (deadline == kForeverQuiet) return kForeverQuiet;
  // A frame runs what is due at its own time: the frames strictly before the deadline are quiet.
  return deadline <= now_ ? 0 : (deadline - now_ - 1) / delta;
}

void World::SkipFrames(std::int64_t frames, Ticks delta) {
  // Limits the request to what is quiet now, so a caller asking for too many cannot jump past a
  // deadline. The clock and the frame number move together, as if the frames had run.
  frames = std::min(frames, QuietFrames(delta));
  if (frames <= 0) return;
  delta_ = delta;
  now_ += frames * delta;
  frame_ += frames;
}

bool World::WorksEveryFrame() const {
  if (tweens_.Active() || !animating_.empty() || pendingScene_) return true;
  if (!pendingStart_.empty()) return true;
  if (pointer_.Changed() || pointer_.EventsQueued()) return true;
  for (const UpdateSlot& slot : updateList_) {
    if (slot.component && slot.component->started_ && slot.component->UpdateHasWork()) return true;
  }
  for (const RoutineEntry& entry : routines_) {
    if (entry.stopped || !entry.handle) continue;
    const RoutineWait::Kind kind = entry.handle.promise().wait.kind;
    // Input and the end of another routine come in frames that run anyway.
    if (kind == RoutineWait::Kind::Frame || kind == RoutineWait::Kind::Until || kind == RoutineWait::Kind::None) {
      return true;
    }
  }
  return anyPosted_.load(std::memory_order_acquire);
}

Ticks World::NextDeadline() const {
  Ticks deadline = kForeverQuiet;
  for (const DelayedCall& call : delayedCalls_) deadline = std::min(deadline, call.due);
  for (const UpdateSlot& slot : updateList_) {
    if (slot.component && slot.component->started_) deadline = std::min(deadline, slot.component->UpdateDueAt());
  }
  for (const PendingDestroy& destroy : destroys_) deadline = std::min(deadline, destroy.due);
  for (const RoutineEntry& entry : routines_) {
    if (entry.stopped || !entry.handle) continue;
    if (entry.handle.promise().wait.kind == RoutineWait::Kind::Seconds) {
      // Never resumed in the frame it began waiting in.
      deadline = std::min(deadline, std::max(entry.deadline, now_ + 1));
    }
  }
  return deadline;
}

void World::Post(std::function<void()> work) {
  // The flag is set and cleared under the same lock as the list, so RunPosted cannot clear the
  // flag of work it did not take.
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
  anyPosted_.store(true, std::memory_order_release);
}

void World::RunPosted() {
  // Most frames find nothing posted, and need not take the lock to see it.
  if (!anyPosted_.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    work.swap(posted_);
    anyPosted_.store(false, std::memory_order_relaxed);
  }
  // Runs with the lock released, so an item may itself call Post; what it posts waits for the next
  // RunPosted.
  for (auto& item : work) item();
}

void World::RunStarts() {
  if (pendingStart_.empty()) return;
  // While set, StopWaitingForStart empties a slot rather than erasing it, so the indexes below
  // stay right.
  starting_ = true;
  // Those that begin waiting during this pass start in the next frame.
  const std::size_t count = pendingStart_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Empty when an earlier Start hid or destroyed this one.
    Component* component = std::exchange(pendingStart_[i], nullptr);
    if (!component) continue;
    component->started_ = true;
    component->Start();
  }
  starting_ = false;
  std::erase(pendingStart_, nullptr);
}

void World::StopWaitingForStart(const Component& component) {
  if (component.started_) return;
  const auto at = std::find(pendingStart_.begin(), pendingStart_.end(), &component);
  if (at == pendingStart_.end()) return;
  if (starting_) {
    *at = nullptr;
  } else {
    pendingStart_.erase(at);
  }
}

// Components shown during the pass are updated in it when they come later in the order (and
// have started), as if every component were visited.
void World::RunUpdates() {
  updating_ = true;
  for (updateCursor_ = 0; updateCursor_ < updateList_.size(); ++updateCursor_) {
    Component* component = updateList_[updateCursor_].component;
    if (component && component->started_) component->Update();
  }
  updating_ = false;
  std::erase_if(updateList_, [](const UpdateSlot& slot) { return slot.component == nullptr; });
}

void World::ApplicationPause(bool paused) {
  ForEachObject([paused](GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    // Copied because a callback may add components and so move the list; enableNotified_ is read
    // just before each call, so one disabled by an earlier callback is passed over.
    auto components = object.components_;
    for (auto& component : components) {
      if (component->enableNotified_) component->OnApplicationPause(paused);
    }
  });
}

// ---- delayed calls ------------------------------------------------------------------------

void World::ScheduleCall(Component& component, std::string_view operation, double seconds) {
  const Ticks due = now_ + ToTicks(seconds);
  auto name = operationNames_.find(operation);
  if (name == operationNames_.end()) name = operationNames_.emplace(operation).first;
  delayedCalls_.push_back({due, nextCallSequence_++, component.Weak(), *name});
  // Keeps the earliest due time, so RunDelayedCalls returns at once in frames where nothing is
  // due.
  earliestCall_ = std::min(earliestCall_, due);
}

void World::CancelCalls(const Component& component) {
  // Calls whose component is gone are dropped along the way. earliestCall_ may now be too early,
  // which costs one pass that finds nothing due and works it out again.
  std::erase_if(delayedCalls_, [&](const DelayedCall& call) {
    auto target = call.target.lock();
    return !target || target.get() == &component;
  });
}

bool World::HasCall(const Component& component, std::string_view operation) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& call) {
    auto target = call.target.lock();
    return target.get() == &component && call.operation == operation;
  });
}

void World::RunDelayedCalls() {
  if (now_ < earliestCall_) return;
  std::uint64_t limit = nextCallSequence_;
  std::vector<DelayedCall>& due = dueCalls_;
  earliestCall_ = kForeverQuiet;
  // One pass that closes the gaps, since many calls wait while a few fall due.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < delayedCalls_.size(); ++i) {
    DelayedCall& call = delayedCalls_[i];
    if (call.sequence < limit && call.due <= now_) {
      // Due calls are taken out before any runs, so a call scheduled by one of them joins
      // delayedCalls_ undisturbed and waits for a later frame, even with a delay of 0.
      due.push_back(std::move(call));
      continue;
    }
    earliestCall_ = std::min(earliestCall_, call.due);
    if (kept != i) delayedCalls_[kept] = std::move(call);
    ++kept;
  }
  delayedCalls_.erase(delayedCalls_.begin() + static_cast<std::ptrdiff_t>(kept), delayedCalls_.end());
  std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    // Calls due at the same tick run in the order they were scheduled: due 500 with sequence 7,
    // 500 with 3 and 400 with 9 run as 9, 3, 7.
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& call : due) {
    auto target = call.target.lock();
    if (!target || !target->owner_ || target->owner_->Destroyed()) continue;
    if (!target->CallOperation(call.operation)) {
      Log::Warning("No operation '" + std::string(call.operation) + "' on " + target->Object().Path());
    }
  }
  due.clear();
}

// ---- routines -----------------------------------------------------------------------------

RoutineRef World::AdoptRoutine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  std::uint64_t id = nextRoutineId_++;
  // A routine that has already ended needs no entry. Its id is still returned, and waiting on it
  // ends at the next check because no running entry has it.
  if (handle.done()) {
    handle.destroy();
    return {id};
  }
  if (!owner.owner_ || !owner.owner_->ActiveInHierarchy()) {
    Log::Warning("A routine cannot start on the hidden object " +
                 (owner.owner_ ? owner.owner_->Path() : std::string("?")));
    handle.destroy();
    return {id};
  }
  // Nothing resumes the routine here; ArmWait reads the wait its promise already holds.
  routines_.push_back({id, handle, &owner});
  ArmWait(routines_.back());
  return {id};
}

void World::ArmWait(RoutineEntry& entry) {
  entry.frameBegan = frame_;
  const RoutineWait& wait = entry.handle.promise().wait;
  // Counted from the current frame's time, not from the previous deadline. With frames of 10000
  // ticks, a wait of 0.025 s (15000 ticks) armed at 0 ends at 20000, and a second one is then due
  // at 35000.
  entry.deadline = wait.kind == RoutineWait::Kind::Seconds ? now_ + ToTicks(wait.seconds) : now_;
}

bool World::WaitOver(const RoutineEntry& entry) const {
  // Every wait lasts at least until the next frame, so a routine that waits in a loop cannot go
  // round twice in one pass.
  if (frame_ <= entry.frameBegan) return false;
  const RoutineWait& wait = entry.handle.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds: return now_ >= entry.deadline;
    case RoutineWait::Kind::Until: return !wait.condition || wait.condition();
    case RoutineWait::Kind::Routine: return !IsRoutineRunning({wait.routineId});
    case RoutineWait::Kind::Input: return pointer_.Changed();
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame: return true;
  }
  return true;
}

void World::ResumeRoutine(std::size_t index) {
  // While this is set, StopRoutine only marks the entry, since a coroutine must not be destroyed
  // while it is executing; the destruction then happens below, after resume returns.
  routines_[index].running = true;
  Routine::Handle handle = routines_[index].handle;
  handle.resume();
  // The resumed step may have started routines, so the vector may have moved.
  RoutineEntry& entry = routines_[index];
  entry.running = false;
  if (entry.stopped || handle.done()) {
    // Only a routine that ran to its end wakes its waiters here. Those waiting on a stopped one go
    // on when WaitOver next finds it no longer running.
    bool finished = handle.done() && !entry.stopped;
    entry.stopped = true;
    entry.handle = {};
    handle.destroy();
    if (finished) FinishRoutinesAndWake(entry.id);
    return;
  }
  ArmWait(entry);
}

// A routine waiting for one that just finished goes on in the same pass.
void World::FinishRoutinesAndWake(std::uint64_t finishedId) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& waiter = routines_[i];
    if (waiter.stopped || waiter.running || !waiter.handle) continue;
    const RoutineWait& wait = waiter.handle.promise().wait;
    // Resumes without asking WaitOver, which would refuse a waiter that began waiting in this same
    // frame.
    if (wait.kind == RoutineWait::Kind::Routine && wait.routineId == finishedId) ResumeRoutine(i);
  }
}

void World::RunRoutines() {
  // Routines started during the pass stand beyond this count and get their first check in the next
  // frame.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& entry = routines_[i];
    if (entry.stopped || entry.running || !entry.handle) continue;
    if (WaitOver(entry)) ResumeRoutine(i);
  }
  // Ended entries are only marked until now, so the indexes used by the loop and by ResumeRoutine
  // stay right during the pass.
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.stopped && !e.running; });
}

void World::StopRoutine(RoutineRef routine) {
  for (auto& entry : routines_) {
    if (entry.id != routine.id || entry.stopped) continue;
    entry.stopped = true;
    if (!entry.running) {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
}

void World::StopRoutinesOf(const Component& owner) {
  for (auto& entry : routines_) {
    if (entry.owner == &owner && !entry.stopped) StopRoutine({entry.id});
  }
}

bool World::IsRoutineRunning(RoutineRef routine) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const RoutineEntry& e) {
    return e.id == routine.id && !e.stopped;
  });
}

// ---- animation, destroys, scene loads ---------------------------------------------------

void World::KeepAnimating(Component& component) {
  auto self = component.Weak();
  for (const auto& existing : animating_) {
    // Neither ordering before the other means both share one owner, so a component already listed
    // is not added, and stepped, twice.
    if (!existing.owner_before(self) && !self.owner_before(existing)) return;
  }
  animating_.push_back(std::move(self));
}

void World::RunAnimations() {
  tweens_.Advance();
  std::size_t count = animating_.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto component = animating_[i].lock();
    // The locked share keeps the component alive through its own step. One that reports no more
    // animation has its slot emptied here and erased after the loop.
    if (!component || !component->AdvanceAnimation()) animating_[i].reset();
  }
  std::erase_if(animating_, [](const std::weak_ptr<Component>& c) { return c.expired(); });
}

bool World::AnimationPending() const {
  return tweens_.Active() || !animating_.empty() || pendingScene_.has_value() || pointer_.Changed();
}

void World::ApplyDestroys() {
  if (now_ < earliestDestroy_) return;
  std::vector<std::weak_ptr<GameObject>> due;
  earliestDestroy_ = kForeverQuiet;
  for (auto it = destroys_.begin(); it != destroys_.end();) {
    if (it->due <= now_) {
      // Collected first, because DestroyNow can run callbacks that call Destroy and so grow
      // destroys_. An object listed twice does no harm: its pointer has expired or DestroyNow
      // returns early.
      due.push_back(it->object);
      it = destroys_.erase(it);
    } else {
      earliestDestroy_ = std::min(earliestDestroy_, it->due);
      ++it;
    }
  }
  for (auto& weak : due) {
    if (auto object = weak.lock()) DestroyNow(*object);
  }
}

void World::ApplySceneLoad() {
  if (!pendingScene_) return;
  // Taken and cleared before loading, so a LoadScene called while the new scene wakes is kept for
  // the next frame.
  std::string name = std::move(*pendingScene_);
  pendingScene_.reset();
  LoadSceneNow(name);
}

}  // namespace engine

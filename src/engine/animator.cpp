/*
 * Plays clips against the world's clock. Triggers and the default clip lead through Play to
 * StartClip, which resets the timing fields and asks the world for animation steps;
 * AdvanceAnimation then finds at each step whether a cycle or the clip has ended and runs its end
 * operation. playing_ means a clip is under way, running_ that its clock counts, so a hidden
 * animator can be playing but not running. A pause folds the time so far into elapsedBefore_, and
 * a resume only sets a new resumedAt_.
 */
#include "engine/animator.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace engine {

void Animator::SetTrigger(std::string_view name) {
  const Trigger* trigger = FindTrigger(name);
  if (!trigger) {
    Log::Warning("Animator on " + Object().Path() + ": unknown trigger " + std::string(name));
    return;
  }
  // Recorded even when the trigger has to wait or its clip turns out to be unknown.
  lastTrigger_ = trigger->name;
  if (!IsActiveAndEnabled()) {
    pendingTrigger_ = trigger->name;
    return;
  }
  pendingTrigger_.clear();
  Play(trigger->clip);
}

void Animator::ResetTrigger(std::string_view name) {
  if (pendingTrigger_ == name) pendingTrigger_.clear();
}

bool Animator::Play(std::string_view name) {
  const Clip* clip = FindClip(name);
  if (!clip) {
    Log::Warning("Animator on " + Object().Path() + ": unknown clip " + std::string(name));
    return false;
  }
  StartClip(*clip);
  return true;
}

void Animator::Stop() {
  if (!playing_) return;
  // Read before running_ is cleared, since Elapsed leaves out the stretch since resumedAt_ once it
  // is false.
  elapsedBefore_ = Elapsed();
  running_ = false;
  playing_ = false;
}

const Animator::Clip* Animator::CurrentClip() const {
  if (current_.empty()) return nullptr;
  // `clips` is public and may have changed since the start, so the index counts only while the
  // name there still matches; otherwise the clip is searched by name.
  if (currentIndex_ < clips.size() && clips[currentIndex_].name == current_) return &clips[currentIndex_];
  return FindClip(current_);
}

float Animator::NormalizedTime() const {
  const Clip* clip = CurrentClip();
  if (!clip) return 0.0f;
  const Ticks duration = ToTicks(clip->seconds);
  // A clip without length would divide by zero: a looping one stays at its start, any other is at
  // its end.
  if (duration <= 0) return clip->loop ? 0.0f : 1.0f;
  Ticks elapsed = Elapsed();
  if (clip->loop) {
    // With a 2 s loop, 5 s elapsed leaves 1 s, which gives 0.5.
    elapsed %= duration;
  } else {
    elapsed = std::min(elapsed, duration);
  }
  return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(duration));
}

void Animator::OnEnable() {
  if (!pendingTrigger_.empty()) {
    // Emptied before the call, so a trigger that is no longer known is not tried again at every
    // enable.
    const std::string trigger = std::exchange(pendingTrigger_, {});
    SetTrigger(trigger);
    return;
  }
  if (playing_) {
    if (!running_) {
      running_ = true;
      resumedAt_ = GetWorld().Now();
    }
    GetWorld().KeepAnimating(*this);
    return;
  }
  // current_ keeps its name after a clip ends, so showing the object again does not replay the
  // default clip.
  if (current_.empty() && !defaultClip.empty()) Play(defaultClip);
}

// playing_ stays set, which is how OnEnable knows there is a clip to resume.
void Animator::OnDisable() {
  if (!running_) return;
  elapsedBefore_ = Elapsed();
  running_ = false;
}

bool Animator::AdvanceAnimation() {
  if (!playing_ || !running_ || !IsActiveAndEnabled()) return false;
  // A clip restarted from its own end operation may ask for steps twice in one frame.
  const std::int64_t frame = GetWorld().FrameCount();
  if (frame == lastAdvancedFrame_) return true;
  lastAdvancedFrame_ = frame;

  const Clip* clip = CurrentClip();
  if (!clip) {
    playing_ = running_ = false;
    return false;
  }
  const Ticks duration = std::max<Ticks>(0, ToTicks(clip->seconds));
  const Ticks elapsed = Elapsed();
  if (clip->loop) {
    if (duration == 0) return true;
    const Ticks cycles = elapsed / duration;
    if (cycles > cyclesDone_) {
      // Stored before the call, because an operation that restarts the clip resets the count to 0.
      // Cycles passed within one step give a single call: a 0.5 s loop stepping from 0.4 s to 1.6
      // s goes from 0 to 3 and calls once.
      cyclesDone_ = cycles;
      if (!clip->endOperation.empty()) CallEndOperation(clip->endOperation);
    }
    return playing_ && running_;
  }
  if (elapsed < duration) return true;
  // The clip is settled as finished before its operation runs; clearing the flags afterwards would
  // halt a clip the operation had just started. Setting the elapsed time to the full duration
  // holds the final pose at exactly 1.
  playing_ = running_ = false;
  elapsedBefore_ = duration;
  if (!clip->endOperation.empty()) CallEndOperation(clip->endOperation);
  // The end operation may have started the next clip.
  return playing_ && running_;
}

const Animator::Clip* Animator::FindClip(std::string_view name) const {
  auto it = std::find_if(clips.begin(), clips.end(), [name](const Clip& c) { return c.name == name; });
  return it == clips.end() ? nullptr : &*it;
}

const Animator::Trigger* Animator::FindTrigger(std::string_view name) const {
  auto it = std::find_if(triggers.begin(), triggers.end(),
                         [name](const Trigger& t) { return t.name == name; });
  return it == triggers.end() ? nullptr : &*it;
}

// `clip` must be an element of `clips`, not a copy, since its index comes from its address.
void Animator::StartClip(const Clip& clip) {
  current_ = clip.name;
  currentIndex_ = static_cast<std::size_t>(&clip - clips.data());
  playing_ = true;
  elapsedBefore_ = 0;
  cyclesDone_ = 0;
  running_ = IsActiveAndEnabled();
  if (!running_) return;  // waits at its start until enabled
  resumedAt_ = GetWorld().Now();
  GetWorld().KeepAnimating(*this);
}

// A clip that ran 300 ticks before a pause and 50 since it resumed gives 350; while paused it
// stays at 300.
Ticks Animator::Elapsed() const {
  return elapsedBefore_ + (running_ ? GetWorld().Now() - resumedAt_ : 0);
}

void Animator::CallEndOperation(const std::string& operation) {
  // The operation may start another clip or change the object: it works on a copy of the
  // name, and the component it runs on is held. The list itself is read afresh, since only
  // the one component that knows the name does anything.
  const std::string name = operation;
  const auto& components = Object().Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::shared_ptr<Component> component = components[i];
    if (component->CallOperation(name)) return;
  }
  Log::Warning("Animator on " + Object().Path() + ": no component knows " + name);
}

}  // namespace engine

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/time.hpp"

namespace engine {

// Plays one named clip at a time. A clip is a duration and a visual the renderer draws from
// the clip's normalized time; a trigger names the clip it starts, from whatever is playing.
//
// The component's own switch pauses it: a disabled or hidden animator does not advance, and
// resumes where it stood when it is enabled again. A trigger set while it is disabled or
// hidden is kept (the latest one) and starts when the animator is next enabled and visible.
class Animator : public Behaviour<Animator> {
 public:
  enum class Visual {
    None,
    Pop,         // scale from zero with a small overshoot
    FadeIn,      // alpha 0 to 1
    FadeOut,     // alpha 1 to 0
    SlideIn,     // from below the screen to its place
    SlideOut,    // from its place to below the screen
    Blink,       // alpha pulses; meant for looping clips
    ScalePulse,  // scale swells and settles; meant for looping clips
  };

  struct Clip {
    std::string name;
    double seconds = 0.5;
    Visual visual = Visual::None;
    bool loop = false;
    // Called by name at the clip's end (at the end of every cycle when looping) on the
    // components of this object, the first that knows it.
    std::string endOperation;
  };

  struct Trigger {
    std::string name;
    std::string clip;
  };

  Animator() : Behaviour(false) {}

  std::vector<Clip> clips;
  std::vector<Trigger> triggers;
  // Played when the animator is first enabled and visible with nothing else to play.
  std::string defaultClip;

  // Starts the trigger's clip now, or when the animator is next enabled and visible. An
  // unknown trigger is logged and ignored.
  void SetTrigger(std::string_view name);
  // Forgets a trigger that is still waiting for the animator to be enabled.
  void ResetTrigger(std::string_view name);
  // Starts a clip from its beginning; false (and a warning) for an unknown clip.
  bool Play(std::string_view clip);
  // Stops the current clip where it stands; no end operation.
  void Stop();

  // The clip being played or last played (it keeps its final pose), nullptr if none.
  const Clip* CurrentClip() const;
  // 0..1 through the current clip; through the current cycle when looping.
  float NormalizedTime() const;
  bool Playing() const { return playing_; }
  const std::string& LastTrigger() const { return lastTrigger_; }
  const std::string& PendingTrigger() const { return pendingTrigger_; }

  void OnEnable() override;
  void OnDisable() override;
  bool AdvanceAnimation() override;

 private:
  const Clip* FindClip(std::string_view name) const;
  const Trigger* FindTrigger(std::string_view name) const;
  void StartClip(const Clip& clip);
  Ticks Elapsed() const;
  void CallEndOperation(const std::string& operation);

  std::string current_;
  // Where current_ stood in `clips` when it started, so a frame need not search for it.
  std::size_t currentIndex_ = 0;
  std::string lastTrigger_;
  std::string pendingTrigger_;
  bool playing_ = false;
  // True while the clock counts for the clip: playing, enabled and visible.
  bool running_ = false;
  Ticks resumedAt_ = 0;
  Ticks elapsedBefore_ = 0;
  Ticks cyclesDone_ = 0;
  std::int64_t lastAdvancedFrame_ = -1;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/math.hpp"

namespace engine {

// The one pointer (mouse or first finger) as the game sees it during a frame. Backends queue
// raw events at any time; the world applies them at the input step of the next frame.
class Pointer {
 public:
  enum class EventKind { Down, Move, Up };
  struct Event {
    EventKind kind;
    Vec2 position;
  };

  void Queue(EventKind kind, Vec2 position) { queued_.push_back({kind, position}); }
  // Wheel notches, positive away from the user; they leave the position alone.
  void QueueWheel(float notches) { queuedWheel_ += notches; }

  bool PressedThisFrame() const { return pressed_ && holds_ == 0; }
  bool ReleasedThisFrame() const { return released_ && holds_ == 0; }
  bool Held() const { return held_ && holds_ == 0; }
  Vec2 Position() const { return position_; }
  // The pointer moved, was pressed or released in this frame.
  bool Changed() const { return changed_; }
  float WheelThisFrame() const { return wheel_; }
  // Events wait for the next frame.
  bool EventsQueued() const { return !queued_.empty(); }

  // While something of the platform covers the game (a full-screen ad), it holds the
  // pointer: the game sees no presses, releases or holding until every hold is let go.
  void Hold() { ++holds_; }
  void LetGo() { --holds_; }

  // Called once per frame by the world.
  void BeginFrame();

 private:
  std::vector<Event> queued_;
  float queuedWheel_ = 0.0f;
  float wheel_ = 0.0f;
  bool pressed_ = false;
  bool released_ = false;
  bool held_ = false;
  bool changed_ = false;
  int holds_ = 0;
  Vec2 position_;
};

}  // namespace engine

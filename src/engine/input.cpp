/*
 * Folds the events queued since the last frame into one frame's pointer state, in arrival order.
 */
#include "engine/input.hpp"

namespace engine {

void Pointer::BeginFrame() {
  pressed_ = false;
  released_ = false;
  changed_ = !queued_.empty() || queuedWheel_ != 0.0f;
  wheel_ = queuedWheel_;
  queuedWheel_ = 0.0f;
  for (const Event& event : queued_) {
    position_ = event.position;
    if (event.kind == EventKind::Down) {
      // A press and its release in one batch set both flags and leave held_ false.
      pressed_ = true;
      held_ = true;
    } else if (event.kind == EventKind::Up) {
      released_ = true;
      held_ = false;
    }
  }
  queued_.clear();
}

}  // namespace engine

#pragma once

#include <chrono>

#include "engine/time.hpp"

namespace backends {

// Paces the desktop loop at the game's frame rate by sleeping, never spinning. The game
// clock follows real time, at most a quarter second a frame, so a stall (a dragged window,
// a suspended laptop) does not replay as a burst of game time.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kDefaultRate = 60;

  FramePacer() : last_(Clock::now()), due_(last_) {}

  // 0 or less: the default rate.
  void SetRate(int framesPerSecond);
  // Game time since the previous call.
  engine::Ticks Elapsed();
  // Sleeps until the next frame is due. A frame that ran late starts the next one at once
  // and is not caught up later.
  void WaitForNextFrame();

 private:
  Clock::duration period_ = std::chrono::microseconds(1000000 / kDefaultRate);
  Clock::time_point last_;
  Clock::time_point due_;
};

}  // namespace backends

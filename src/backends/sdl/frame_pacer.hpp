#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/time.hpp"

namespace backends {

// Paces the desktop loop at the game's frame rate by sleeping, never spinning. The game
// clock follows real time, at most a quarter second a frame, so a stall (a dragged window,
// a suspended laptop) does not replay as a burst of game time. Frames the world has nothing
// to do in are slept through until an event arrives or the first busy frame is due.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Waits up to the given time for an event; returns at once when one is waiting. Never
  // given a time: waits until one arrives.
  using EventWait = std::function<void(std::optional<Clock::duration>)>;
  static constexpr int kDefaultRate = 60;

  FramePacer() : last_(Clock::now()), due_(last_) {}

  // 0 or less: the default rate.
  void SetRate(int framesPerSecond);
  // One frame at the current rate, in game ticks.
  engine::Ticks FrameTicks() const { return frameTicks_; }
  // Game time of the frame about to run since the previous one, the frames slept through
  // left out.
  engine::Ticks Elapsed();
  // Sleeps until the next frame is due. A frame that ran late starts the next one at once
  // and is not caught up later. With `quietFrames` > 0 (World::kForeverQuiet: no end) it
  // sleeps through up to that many frames after it, until `waitForEvent` returns, and then
  // to the next frame on the frame grid; returns the frames it slept through.
  std::int64_t WaitForNextFrame(std::int64_t quietFrames, const EventWait& waitForEvent);

 private:
  Clock::duration period_ = std::chrono::microseconds(1000000 / kDefaultRate);
  engine::Ticks frameTicks_ = engine::kTicksPerSecond / kDefaultRate;
  Clock::time_point last_;
  Clock::time_point due_;
};

}  // namespace backends

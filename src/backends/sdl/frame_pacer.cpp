/*
 * Works with two times on the steady clock: last_, from which Elapsed derives game ticks, and
 * due_, which the sleeps aim for. Frames slept through move both on, so they are left out of the
 * next Elapsed.
 */
#include "backends/sdl/frame_pacer.hpp"

#include <algorithm>
#include <thread>

#include "engine/world.hpp"

namespace backends {

void FramePacer::SetRate(int framesPerSecond) {
  if (framesPerSecond <= 0) framesPerSecond = kDefaultRate;
  period_ = std::chrono::microseconds(1000000 / framesPerSecond);
  frameTicks_ = engine::kTicksPerSecond / framesPerSecond;
}

engine::Ticks FramePacer::Elapsed() {
  const Clock::time_point now = Clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
  last_ = now;
  const engine::Ticks ticks = elapsed * engine::kTicksPerSecond / 1000000;
  return std::clamp<engine::Ticks>(ticks, 0, engine::kTicksPerSecond / 4);
}

std::int64_t FramePacer::WaitForNextFrame(std::int64_t quietFrames, const EventWait& waitForEvent) {
  Clock::time_point now = Clock::now();
  due_ += period_;
  if (due_ <= now) {
    due_ = now;
    return 0;
  }
  if (quietFrames <= 0) {
    std::this_thread::sleep_until(due_);
    return 0;
  }
  if (quietFrames == engine::World::kForeverQuiet) {
    waitForEvent(std::nullopt);
  } else {
    waitForEvent(due_ + quietFrames * period_ - now);
  }
  now = Clock::now();
  // Counts whole periods past due_, at most quietFrames: at 16666 us a frame, waking 40000 us
  // after due_ gives 2. Waking before due_ gives 0, and the sleep below lasts until due_.
  const std::int64_t slept = now > due_ ? std::min<std::int64_t>(quietFrames, (now - due_) / period_) : 0;
  due_ += slept * period_;
  last_ += slept * period_;
  std::this_thread::sleep_until(due_);
  return slept;
}

}  // namespace backends

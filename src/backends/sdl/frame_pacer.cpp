#include "backends/sdl/frame_pacer.hpp"

#include <algorithm>
#include <thread>

namespace backends {

void FramePacer::SetRate(int framesPerSecond) {
  if (framesPerSecond <= 0) framesPerSecond = kDefaultRate;
  period_ = std::chrono::microseconds(1000000 / framesPerSecond);
}

engine::Ticks FramePacer::Elapsed() {
  const Clock::time_point now = Clock::now();
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
  last_ = now;
  const engine::Ticks ticks = elapsed * engine::kTicksPerSecond / 1000000;
  return std::clamp<engine::Ticks>(ticks, 0, engine::kTicksPerSecond / 4);
}

void FramePacer::WaitForNextFrame() {
  const Clock::time_point now = Clock::now();
  due_ += period_;
  if (due_ <= now) {
    due_ = now;
    return;
  }
  std::this_thread::sleep_until(due_);
}

}  // namespace backends

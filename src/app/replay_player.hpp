#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "engine/time.hpp"

namespace engine {
class Presenter;
}

namespace tarnvelt {

// Where a replay is shown, if anywhere: the presenter its frames are drawn with, and a pace
// told each frame's time after the frame ran, which returns false once the viewer has closed
// the window.
struct ReplayScreen {
  engine::Presenter* presenter = nullptr;
  std::function<bool(engine::Ticks frameTime)> pace;
};

// Plays a recording back on a fresh in-memory store: headless as fast as it goes, or on a
// screen at the pace the screen keeps. Then prints the board, the score and the coins on
// `out`, and whether they are the ones the recording noted at its end. Returns the exit
// status: 0 when they match (or the recording has no end to compare with), 1 when they
// differ or the recording cannot be played (the reason on `err`).
int RunReplay(const std::string& path, const ReplayScreen& screen, std::ostream& out, std::ostream& err);

}  // namespace tarnvelt

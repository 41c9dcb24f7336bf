#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/world.hpp"

namespace backends {

class DesktopWindow;

// The desktop as a front end: the video system started with the desktop's manners, the
// game's window, the sound, haptics and platform devices, and the loop that feeds the
// window's events to a world and paces its frames. The game's side (which scene, which
// seed, which store) stays with the caller.
class DesktopFrontEnd {
 public:
  // nullptr with `error` set when there is no display, no window or no font.
  static std::unique_ptr<DesktopFrontEnd> Open(std::string& error);
  ~DesktopFrontEnd();
  DesktopFrontEnd(const DesktopFrontEnd&) = delete;
  DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

  // The devices of a world on this front end; the store is the caller's.
  engine::Services Services(engine::PreferenceStore& prefs);

  // Between the window and full screen, as F11 does.
  void ToggleFullscreen();
  // For measurements: draw every frame, still or not.
  void DrawEveryFrame(bool on);
  // Called once, right after the first frame is on the screen (the sound opens then too).
  void OnFirstFrame(std::function<void()> callback) { onFirstFrame_ = std::move(callback); }

  // Frames until the player quits, or until `frameLimit` frames have run (0: no limit).
  void Run(engine::World& world, long frameLimit);

 private:
  struct Devices;
  DesktopFrontEnd();

  std::unique_ptr<Devices> devices_;
  std::unique_ptr<DesktopWindow> window_;
  std::function<void()> onFirstFrame_;
};

}  // namespace backends

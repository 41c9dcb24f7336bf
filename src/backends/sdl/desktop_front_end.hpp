#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/time.hpp"
#include "engine/world.hpp"

namespace backends {

class DesktopWindow;
class SessionListener;

// A short message in a box of the desktop's own, for when the game will not start; shown only
// where a display can show it (it never blocks a headless machine).
void ShowDesktopMessage(const std::string& message);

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
  // Keeps the sound's loops in files in `folder`, made by `build` (SdlAudioDevice::KeepLoopsIn).
  void KeepLoopsIn(std::filesystem::path folder, std::string build);
  // For measurements: draw every frame, still or not.
  void DrawEveryFrame(bool on);
  // Called once, right after the first frame is on the screen (the sound opens then too).
  void OnFirstFrame(std::function<void()> callback) { onFirstFrame_ = std::move(callback); }

  // Told everything the player and the device give the game, and each frame's time.
  void Listen(SessionListener* listener) { listener_ = listener; }
  bool NetworkReachable() const;

  // Frames until the player quits, or until `frameLimit` frames have run (0: no limit).
  void Run(engine::World& world, long frameLimit);
  // For measurements: the longest the loop worked between two sleeps once the first frame
  // was on the screen (a frame, or the events, sound and world work that led to one).
  std::chrono::microseconds LongestFrame() const { return longestFrame_; }
  // The same, less the time each pass waited in presenting its frame (DesktopWindow::
  // TakePresentWait): the longest the loop's own work held the thread.
  std::chrono::microseconds LongestWork() const { return longestWork_; }

  // For a replay, whose world draws into this window: handles the window's events (only
  // closing and resizing count) and waits until `frameTime` more has passed since the
  // previous call, so the frames go by at the pace they were recorded. False once the
  // window is closed.
  engine::Presenter& Presenter();
  bool Watch(engine::Ticks frameTime);

 private:
  struct Devices;
  DesktopFrontEnd();

  std::unique_ptr<Devices> devices_;
  std::unique_ptr<DesktopWindow> window_;
  std::function<void()> onFirstFrame_;
  SessionListener* listener_ = nullptr;
  std::optional<std::chrono::steady_clock::time_point> watchDue_;
  std::chrono::microseconds longestFrame_{0};
  std::chrono::microseconds longestWork_{0};
};

}  // namespace backends

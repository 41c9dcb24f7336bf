#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.hpp"

namespace backends {

// The desktop as the game's device: a fixed logical portrait screen, the network as the
// system's interfaces report it, addresses opened with xdg-open.
class DesktopPlatform : public engine::Platform {
 public:
  static constexpr engine::Vec2 kLogicalScreen{1080.0f, 1920.0f};

  DesktopPlatform() = default;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;
  // Children still running are left to finish; they are not waited for.
  ~DesktopPlatform() override = default;

  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  // 0 until the game sets one.
  int TargetFrameRate() const override { return targetFrameRate_; }
  engine::Vec2 ScreenSize() const override { return kLogicalScreen; }

  // Recorded only: a desktop game leaves the screensaver to the user.
  void SetNeverSleep(bool neverSleep) override { neverSleep_ = neverSleep; }
  bool NeverSleepRequested() const { return neverSleep_; }

  // Cached; the interfaces are read again at most once a second.
  bool NetworkReachable() const override;
  std::string PackageIdentifier() const override { return "com.tarnvelt.game"; }

  // Spawns the opener with the address as its one argument; never through a shell. Only
  // openable addresses are passed on; others are refused with a warning.
  void OpenAddress(std::string_view address) override;
  // Collects openers that have finished, without waiting; a failure is logged. The frame
  // loop calls it every frame.
  void ReapOpeners();
  std::size_t RunningOpeners() const { return openers_.size(); }

  // The program that opens addresses; tests point it elsewhere.
  std::string opener = "xdg-open";

 private:
  int targetFrameRate_ = 0;
  bool neverSleep_ = false;
  mutable bool reachable_ = false;
  mutable bool reachableKnown_ = false;
  mutable std::chrono::steady_clock::time_point reachableReadAt_;
  std::vector<pid_t> openers_;
};

// An address of the web or of mail (http:, https:, mailto:, in any case).
bool IsOpenableAddress(std::string_view address);

}  // namespace backends

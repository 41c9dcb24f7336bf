#pragma once

#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "engine/services.hpp"

namespace backends {

// The browser as the game's device: the same portrait logical screen as the desktop,
// reachability from navigator.onLine, addresses opened in a new tab without a handle back.
class WebPlatform : public engine::Platform {
 public:
  static constexpr engine::Vec2 kLogicalScreen{1080.0f, 1920.0f};

  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  int TargetFrameRate() const override { return targetFrameRate_; }
  engine::Vec2 ScreenSize() const override { return kLogicalScreen; }
  // Asks the browser for a screen wake lock where it has one.
  void SetNeverSleep(bool neverSleep) override;
  bool NetworkReachable() const override;
  std::string PackageIdentifier() const override { return "com.tarnvelt.game"; }
  // Only web and mail addresses are opened; anything else is refused with a log line.
  void OpenAddress(std::string_view address) override;

  // The schemes an address may have to be opened.
  static bool OpenableAddress(std::string_view address);

 private:
  int targetFrameRate_ = 0;
};

}  // namespace backends

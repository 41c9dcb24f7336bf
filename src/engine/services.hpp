#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace engine {

// Playback of named clips on channels. A channel plays one clip at a time.
class AudioDevice {
 public:
  struct Playback {
    std::string clip;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
  };
  virtual ~AudioDevice() = default;
  virtual int OpenChannel() = 0;
  virtual void Play(int channel, const Playback& playback) = 0;
  virtual void Stop(int channel) = 0;
};

// The seven kinds of the haptics library the game names.
enum class HapticKind { Selection, Success, Warning, Failure, LightImpact, RigidImpact, SoftImpact };
const char* HapticKindName(HapticKind kind);

class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  virtual void Play(HapticKind kind) = 0;
};

// What the game may ask of the device it runs on.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual int TargetFrameRate() const = 0;
  // Screen in logical pixels.
  virtual Vec2 ScreenSize() const = 0;
  // true: the screen never sleeps while the game runs.
  virtual void SetNeverSleep(bool neverSleep) = 0;
  virtual bool NetworkReachable() const = 0;
  // The device's own clock, for deadlines that must hold while the game is not running.
  virtual std::chrono::system_clock::time_point LocalTime() const { return std::chrono::system_clock::now(); }
  virtual std::string PackageIdentifier() const = 0;
  // Browser, mail application or store page; a failure is logged, never raised.
  virtual void OpenAddress(std::string_view address) = 0;
};

}  // namespace engine

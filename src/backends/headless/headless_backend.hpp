#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/services.hpp"
#include "engine/world.hpp"

namespace engine {
class PreferenceStore;
}

namespace backends {

// Plays nothing; remembers every request in order.
class RecordingAudioDevice : public engine::AudioDevice {
 public:
  struct Event {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    int channel = 0;
    // Empty for Stop.
    std::string clip;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
  };

  int OpenChannel() override { return channels_++; }
  void Play(int channel, const Playback& playback) override;
  void Stop(int channel) override;

  int ChannelCount() const { return channels_; }
  const std::vector<Event>& Events() const { return events_; }
  // The events since the last call.
  std::vector<Event> TakeEvents();

 private:
  int channels_ = 0;
  std::vector<Event> events_;
};

class RecordingHapticsDevice : public engine::HapticsDevice {
 public:
  void Play(engine::HapticKind kind) override { kinds_.push_back(kind); }

  const std::vector<engine::HapticKind>& Kinds() const { return kinds_; }
  std::vector<engine::HapticKind> TakeKinds();

 private:
  std::vector<engine::HapticKind> kinds_;
};

// A device with a settable screen and network and no window; addresses are recorded, never
// opened.
class HeadlessPlatform : public engine::Platform {
 public:
  void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  // 0 until the game sets one.
  int TargetFrameRate() const override { return targetFrameRate_; }

  engine::Vec2 ScreenSize() const override { return screenSize_; }
  void SetScreenSize(engine::Vec2 size) { screenSize_ = size; }

  void SetNeverSleep(bool neverSleep) override { neverSleep_ = neverSleep; }
  bool NeverSleep() const { return neverSleep_; }

  // Workers may ask while the driver changes it.
  bool NetworkReachable() const override { return reachable_.load(); }
  void SetNetworkReachable(bool reachable) { reachable_.store(reachable); }

  std::string PackageIdentifier() const override { return "com.tarnvelt.game"; }

  // A clock of its own that moves only when told: the session moves it with each frame and
  // a test may jump it, as a device does while the game sleeps in the background.
  std::chrono::system_clock::time_point LocalTime() const override { return localTime_; }
  void AdvanceLocalTime(std::chrono::system_clock::duration by) { localTime_ += by; }

  void OpenAddress(std::string_view address) override { addresses_.emplace_back(address); }
  const std::vector<std::string>& Addresses() const { return addresses_; }
  std::vector<std::string> TakeAddresses();

 private:
  int targetFrameRate_ = 0;
  engine::Vec2 screenSize_{1080.0f, 1920.0f};
  bool neverSleep_ = false;
  std::atomic<bool> reachable_{true};
  std::vector<std::string> addresses_;
  // 2026-01-01 00:00 UTC, so a run repeats exactly.
  std::chrono::system_clock::time_point localTime_{std::chrono::seconds(1767225600)};
};

// The devices of a headless run, owned together; outlives the world built on them.
struct HeadlessBackend {
  RecordingAudioDevice audio;
  RecordingHapticsDevice haptics;
  HeadlessPlatform platform;

  // Services for a world: these devices, the caller's store, no presenter.
  engine::Services MakeServices(engine::PreferenceStore* prefs);
};

}  // namespace backends

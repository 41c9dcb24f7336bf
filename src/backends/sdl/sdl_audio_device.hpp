#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/services.hpp"

struct Mix_Chunk;

namespace backends {
struct MixerLibrary;
}

namespace backends {

// Sound through SDL2_mixer: one mixer channel per engine channel, every clip synthesised by
// our own code on a worker thread once the device is open. Without a sound device the game
// runs silent, with one warning in the log.
class SdlAudioDevice : public engine::AudioDevice {
 public:
  SdlAudioDevice() = default;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  ~SdlAudioDevice() override;

  // Opens the device (once) and starts the synthesis; returns whether sound will be heard.
  // A loop asked for before its clip is ready starts when it is; a one-shot is dropped.
  bool Open();
  // Hands finished clips to the mixer and starts the looping requests that waited for them.
  // Cheap when there is nothing to do; the frame loop calls it every frame.
  void Update();
  bool Silent() const { return state_ == State::Silent; }
  bool ClipsReady() const { return !clips_.empty(); }
  // Waits for the synthesis, for tests and tools.
  void WaitForClips();

  int OpenChannel() override;
  // The pitch is not applied: every sound of the game plays at its synthesised pitch.
  void Play(int channel, const Playback& playback) override;
  void Stop(int channel) override;

 private:
  enum class State { Closed, Open, Silent };
  using Samples = std::vector<std::int16_t>;
  using Bank = std::map<std::string, Samples>;
  struct Clip {
    Samples samples;
    Mix_Chunk* chunk = nullptr;
  };

  // Why no sound can be had, or empty when the mixer is open.
  std::string OpenMixer();
  void InstallClips(Bank bank);
  void Start(int channel, const Playback& playback);

  State state_ = State::Closed;
  const MixerLibrary* mixer_ = nullptr;
  int channelCount_ = 0;
  int allocated_ = 0;
  std::future<Bank> synthesis_;
  std::map<std::string, Clip, std::less<>> clips_;
  std::map<int, Playback> waiting_;
};

}  // namespace backends

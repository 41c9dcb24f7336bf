#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "backends/sdl/voice_mixer.hpp"
#include "engine/services.hpp"

namespace backends {

// Sound through SDL's own audio device, mixed by our VoiceMixer in SDL's audio callback, one
// voice per engine channel. A worker thread opens the device, so the frame loop never waits
// for the system's sound, then makes each clip from its recipe the first time it is asked
// for and keeps it: a request waits for its clip (a few milliseconds; the music, asked for
// first, a little longer). A loop (the music, 1.4 MiB) is kept in a file in the cache folder
// instead, made on the first start and reused after, and read a window at a time as it plays;
// without a usable file it is held in memory like the rest. Without a sound device the game
// runs silent, with one warning in the log.
class SdlAudioDevice : public engine::AudioDevice {
 public:
  SdlAudioDevice() = default;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  ~SdlAudioDevice() override;

  // Keeps loops in files in `folder`, for this build (`build` names it; empty: no files).
  // Before Open.
  void KeepLoopsIn(std::filesystem::path folder, std::string build);
  // Starts opening the device (once) and returns at once. One-shots asked for before it is
  // open are dropped as stale; loops (the music) wait for it.
  void Open();
  // Logs the warning of a missing device once it is known. Cheap; the frame loop calls it.
  void Update();
  // Waits until the device is open or known missing and every clip asked for is made, then
  // updates: for tests and tools.
  void WaitUntilSettled();
  bool Silent() const;
  // The channel plays, or waits for its clip.
  bool Playing(int channel) const;
  // The clips made so far.
  int ClipCount() const;

  int OpenChannel() override { return channelCount_++; }
  // The pitch is not applied: every sound of the game plays at its synthesised pitch.
  void Play(int channel, const Playback& playback) override;
  void Stop(int channel) override;

 private:
  enum class State { Closed, Opening, Open, Silent };

  static void Fill(void* self, Uint8* stream, int bytes);
  void Work();
  // Why no device could be opened, or empty once it plays.
  std::string OpenDevice();
  // Under the lock: the clip's samples, asking the worker to make them when they are missing.
  std::shared_ptr<const Clip> Find(const std::string& clip, bool loop);
  // On the worker: the clip made from its recipe, in its file in `folder` when it can be
  // (not when `folder` is empty).
  std::shared_ptr<const Clip> Make(const std::string& clip, int rate, const std::filesystem::path& folder) const;
  // In the audio callback: mixes the buffer, and says which window a voice that plays from
  // a file needs next, if any; ReadAhead reads it and hands it over.
  std::optional<VoiceMixer::Read> Mix(Uint8* stream, int bytes);
  void ReadAhead(std::optional<VoiceMixer::Read> read);

  int channelCount_ = 0;
  bool warned_ = false;
  SDL_Thread* worker_ = nullptr;

  // Shared with the worker and the audio callback.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  State state_ = State::Closed;
  std::string problem_;
  bool stopping_ = false;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  int outputChannels_ = 0;
  VoiceMixer mixer_;
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
  struct Wanted {
    std::string clip;
    bool inFile;
  };
  std::deque<Wanted> wanted_;
  std::filesystem::path folder_;
  std::string build_;
};

}  // namespace backends

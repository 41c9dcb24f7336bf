#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace backends {

// Mono 16-bit samples at the device's rate, shared by every voice that plays them.
using ClipSamples = std::vector<std::int16_t>;

// Adds up the voices of the game's channels, one voice a channel, into interleaved 16-bit
// frames with the same sound on every output channel. Not thread-safe: its owner locks.
class VoiceMixer {
 public:
  struct Voice {
    std::string clip;
    std::shared_ptr<const ClipSamples> samples;  // null while the clip is being made
    std::size_t position = 0;
    float volume = 1.0f;
    bool loop = false;
  };

  // Starts `clip` on the channel from its beginning, in place of what it played; without
  // samples the voice waits for Supply.
  void Start(int channel, Voice voice);
  void Stop(int channel);
  // Gives a made clip to the voices waiting for it.
  void Supply(const std::string& clip, const std::shared_ptr<const ClipSamples>& samples);
  // Still playing, or waiting for its clip.
  bool Busy(int channel) const;
  // Writes `frames` frames of `channels` samples each; voices that reach their end stop,
  // loops wrap round.
  void Mix(std::int16_t* out, std::size_t frames, int channels);

 private:
  // A channel's voice with what the mix reads kept beside it, so that the audio thread's
  // wake-up touches little memory: the samples' place and the volume in 1/256 steps.
  struct Channel {
    Voice voice;
    std::span<const std::int16_t> samples;
    std::int32_t gain = 0;
  };

  // Hands the channel's next `frames` samples to `take(frame, samples, count)` a stretch at a
  // time, wrapping a loop round and ending a one-shot at its end; returns the frames covered.
  template <typename Take>
  static std::size_t Advance(Channel& channel, std::size_t frames, Take take);

  std::vector<Channel> channels_;
  std::vector<std::int32_t> sum_;
};

}  // namespace backends

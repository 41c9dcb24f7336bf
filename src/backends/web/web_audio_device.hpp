#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "backends/render/sound_recipes.hpp"
#include "engine/services.hpp"

namespace backends {

// Sound through the page's WebAudio: one buffer per clip, made from our own recipes a few
// voices at a time between frames; a clip asked for is made before the others. The page plays
// a channel's clip with the pitch as playback rate, its volume and loop; it starts sounding at
// the player's first touch, as browsers require.
class WebAudioDevice : public engine::AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;

  WebAudioDevice();

  int OpenChannel() override { return channels_++; }
  void Play(int channel, const Playback& playback) override;
  void Stop(int channel) override;

  // Spends at most about `budget` on synthesis; called once a frame.
  void Synthesize(std::chrono::steady_clock::duration budget);
  bool AllClipsMade() const { return !current_ && queue_.empty(); }

 private:
  void Prioritise(const std::string& clip);

  int channels_ = 0;
  std::deque<std::string> queue_;
  std::optional<ClipSynthesis> current_;
  std::string currentName_;
};

}  // namespace backends

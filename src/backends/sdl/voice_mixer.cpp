#include "backends/sdl/voice_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace backends {

void VoiceMixer::Start(int channel, Voice voice) {
  if (channel < 0) return;
  if (static_cast<std::size_t>(channel) >= voices_.size()) voices_.resize(static_cast<std::size_t>(channel) + 1);
  voice.position = 0;
  voices_[static_cast<std::size_t>(channel)] = std::move(voice);
}

void VoiceMixer::Stop(int channel) {
  if (channel >= 0 && static_cast<std::size_t>(channel) < voices_.size()) voices_[static_cast<std::size_t>(channel)] = {};
}

void VoiceMixer::Supply(const std::string& clip, const std::shared_ptr<const ClipSamples>& samples) {
  for (Voice& voice : voices_) {
    if (!voice.samples && voice.clip == clip) voice.samples = samples;
  }
}

bool VoiceMixer::Busy(int channel) const {
  return channel >= 0 && static_cast<std::size_t>(channel) < voices_.size() &&
         !voices_[static_cast<std::size_t>(channel)].clip.empty();
}

void VoiceMixer::Mix(std::int16_t* out, std::size_t frames, int channels) {
  sum_.assign(frames, 0);
  std::int32_t* sum = sum_.data();
  for (Voice& voice : voices_) {
    if (!voice.samples || voice.samples->empty()) continue;
    const std::int16_t* samples = voice.samples->data();
    const std::size_t length = voice.samples->size();
    // Volume in 1/256 steps: finer than a 16-bit sample's own resolution needs.
    const auto gain = static_cast<std::int32_t>(std::lround(std::clamp(voice.volume, 0.0f, 1.0f) * 256.0f));
    std::size_t written = 0;
    while (written < frames) {
      const std::size_t run = std::min(frames - written, length - voice.position);
      const std::int16_t* from = samples + voice.position;
      for (std::size_t i = 0; i < run; ++i) sum[written + i] += from[i] * gain;
      written += run;
      voice.position += run;
      if (voice.position < length) continue;
      if (!voice.loop) {
        voice = {};
        break;
      }
      voice.position = 0;
    }
  }
  const auto channelCount = static_cast<std::size_t>(channels);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto value = static_cast<std::int16_t>(std::clamp(sum[i] >> 8, -32768, 32767));
    for (std::size_t c = 0; c < channelCount; ++c) out[i * channelCount + c] = value;
  }
}

}  // namespace backends

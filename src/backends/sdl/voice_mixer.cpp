#include "backends/sdl/voice_mixer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace backends {

namespace {

// Frames are written in blocks of a fixed count, which compilers turn into vector code.
constexpr std::size_t kBlock = 16;

// Volume in 1/256 steps: finer than a 16-bit sample's own resolution needs.
std::int32_t Gain(float volume) { return static_cast<std::int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 256.0f)); }

std::int16_t Clipped(std::int32_t sum) { return static_cast<std::int16_t>(std::clamp(sum >> 8, -32768, 32767)); }

std::span<const std::int16_t> SamplesOf(const VoiceMixer::Voice& voice) {
  if (!voice.samples) return {};
  return *voice.samples;
}

// Writes `count` frames, frame i the clipped `sum(i)` on every one of `channels` channels.
template <typename Sum>
void WriteFrames(std::int16_t* out, std::size_t count, std::size_t channels, Sum sum) {
  std::size_t i = 0;
  if (channels == 2) {
    for (; i + kBlock <= count; i += kBlock) {
      std::array<std::int16_t, 2 * kBlock> block;
      for (std::size_t k = 0; k < kBlock; ++k) block[2 * k] = block[2 * k + 1] = Clipped(sum(i + k));
      std::memcpy(out + 2 * i, block.data(), sizeof block);
    }
  }
  for (; i < count; ++i) {
    const std::int16_t value = Clipped(sum(i));
    for (std::size_t c = 0; c < channels; ++c) out[i * channels + c] = value;
  }
}

}  // namespace

void VoiceMixer::Start(int channel, Voice voice) {
  if (channel < 0) return;
  if (static_cast<std::size_t>(channel) >= channels_.size()) channels_.resize(static_cast<std::size_t>(channel) + 1);
  voice.position = 0;
  Channel& playing = channels_[static_cast<std::size_t>(channel)];
  playing.samples = SamplesOf(voice);
  playing.gain = Gain(voice.volume);
  playing.voice = std::move(voice);
}

void VoiceMixer::Stop(int channel) {
  if (channel >= 0 && static_cast<std::size_t>(channel) < channels_.size()) channels_[static_cast<std::size_t>(channel)] = {};
}

void VoiceMixer::Supply(const std::string& clip, const std::shared_ptr<const ClipSamples>& samples) {
  for (Channel& channel : channels_) {
    if (channel.voice.samples || channel.voice.clip != clip) continue;
    channel.voice.samples = samples;
    channel.samples = *samples;
  }
}

bool VoiceMixer::Busy(int channel) const {
  return channel >= 0 && static_cast<std::size_t>(channel) < channels_.size() &&
         !channels_[static_cast<std::size_t>(channel)].voice.clip.empty();
}

template <typename Take>
std::size_t VoiceMixer::Advance(Channel& channel, std::size_t frames, Take take) {
  const std::size_t length = channel.samples.size();
  std::size_t& position = channel.voice.position;
  std::size_t written = 0;
  while (written < frames) {
    const std::size_t run = std::min(frames - written, length - position);
    take(written, channel.samples.data() + position, run);
    written += run;
    position += run;
    if (position < length) continue;
    if (!channel.voice.loop) {
      channel = {};
      break;
    }
    position = 0;
  }
  return written;
}

void VoiceMixer::Mix(std::int16_t* out, std::size_t frames, int channels) {
  const auto channelCount = static_cast<std::size_t>(channels);
  const auto sounds = [](const Channel& channel) { return !channel.samples.empty(); };
  const auto sounding = std::count_if(channels_.begin(), channels_.end(), sounds);
  if (sounding == 0) {
    std::fill(out, out + frames * channelCount, std::int16_t{0});
    return;
  }
  if (sounding == 1) {
    // Most of the time the music plays alone: its samples go straight to the output, so the
    // audio thread's wake-up stays short.
    Channel& channel = *std::find_if(channels_.begin(), channels_.end(), sounds);
    const std::int32_t gain = channel.gain;
    const std::size_t written = Advance(channel, frames, [&](std::size_t at, const std::int16_t* from, std::size_t run) {
      WriteFrames(out + at * channelCount, run, channelCount, [&](std::size_t i) { return from[i] * gain; });
    });
    std::fill(out + written * channelCount, out + frames * channelCount, std::int16_t{0});
    return;
  }
  sum_.assign(frames, 0);
  std::int32_t* sum = sum_.data();
  for (Channel& channel : channels_) {
    if (!sounds(channel)) continue;
    const std::int32_t gain = channel.gain;
    Advance(channel, frames, [&](std::size_t at, const std::int16_t* from, std::size_t run) {
      for (std::size_t i = 0; i < run; ++i) sum[at + i] += from[i] * gain;
    });
  }
  WriteFrames(out, frames, channelCount, [&](std::size_t i) { return sum[i]; });
}

}  // namespace backends

/*
 * Turns the voices on the channels into output frames on demand, and keeps those that play from
 * files supplied with samples. A started or supplied voice is bound to its clip by Attach. Mix
 * then pulls stretches through Advance, which has Reach bring the voice's position into reach
 * before each one. Between mixes the owner takes a due read, fills it and hands it back through
 * Deliver, so that Reach can swap buffers instead of reading the file itself. All of this works on
 * the same channel records, which is why the calls must not overlap.
 */
#include "backends/sdl/voice_mixer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace backends {

namespace {

VoiceMixer::Window Room() { return VoiceMixer::Window(new std::int16_t[VoiceMixer::kWindow]); }

// Frames are written in blocks of a fixed count, which compilers turn into vector code.
constexpr std::size_t kBlock = 16;

// Volume in 1/256 steps: finer than a 16-bit sample's own resolution needs.
std::int32_t Gain(float volume) { return static_cast<std::int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 256.0f)); }

// Takes a sum still scaled by 256. The clamp comes after the shift, so two full-scale samples at
// full volume, 65534 once shifted, end at 32767 instead of wrapping.
std::int16_t Clipped(std::int32_t sum) { return static_cast<std::int16_t>(std::clamp(sum >> 8, -32768, 32767)); }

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
  // The frames left over from the blocks, or all of them when the output is not stereo.
  for (; i < count; ++i) {
    const std::int16_t value = Clipped(sum(i));
    for (std::size_t c = 0; c < channels; ++c) out[i * channels + c] = value;
  }
}

// Writes `count` frames of one voice's samples at `gain` on both of two output channels: the
// music alone, most of the time. Where SSE2 is there, eight frames go at a time (16-bit
// products widened, shifted and packed with saturation: Clipped's values), a third of the
// scalar loop's time on the audio thread's every wake-up.
void WriteVoiceStereo(std::int16_t* out, const std::int16_t* from, std::size_t count, std::int32_t gain) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // A gain is at most 256, so it fits a signed 16-bit lane.
  const __m128i factor = _mm_set1_epi16(static_cast<std::int16_t>(gain));
  for (; i + 8 <= count; i += 8) {
    const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    // The low and high halves of each 32-bit product, interleaved below to rebuild it: 1000 at
    // gain 128 gives 128000, and 500 after the shift.
    const __m128i low = _mm_mullo_epi16(samples, factor);
    const __m128i high = _mm_mulhi_epi16(samples, factor);
    const __m128i values = _mm_packs_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(low, high), 8),
                                           _mm_srai_epi32(_mm_unpackhi_epi16(low, high), 8));
    // Interleaving the values with themselves puts each one on both left and right.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi16(values, values));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 8), _mm_unpackhi_epi16(values, values));
  }
#endif
  WriteFrames(out + 2 * i, count - i, 2, [&](std::size_t k) { return from[i + k] * gain; });
}

}  // namespace

// Leaves the voice's position, name and gain alone, so a voice that lost its file resumes where it
// stopped. The span and the raw file pointer stay valid because the voice holds the clip. With a
// null clip the length is 0, which keeps the channel out of the mix; with a file the span starts
// empty, which makes Reach fetch the first window.
void VoiceMixer::Attach(Channel& channel, std::shared_ptr<const Clip> samples) {
  channel.voice.samples = std::move(samples);
  channel.aheadCount = 0;
  channel.at = 0;
  const Clip* clip = channel.voice.samples.get();
  channel.length = !clip ? 0 : clip->file ? clip->file->Size() : clip->samples.size();
  channel.samples = clip && !clip->file ? std::span<const std::int16_t>(clip->samples) : std::span<const std::int16_t>();
  channel.file = clip ? clip->file.get() : nullptr;
}

void VoiceMixer::Start(int channel, Voice voice) {
  if (channel < 0) return;
  if (static_cast<std::size_t>(channel) >= channels_.size()) channels_.resize(static_cast<std::size_t>(channel) + 1);
  voice.position = 0;
  Channel& playing = channels_[static_cast<std::size_t>(channel)];
  playing.gain = Gain(voice.volume);
  // Taken out before the voice is moved, as Attach puts it back together with the fields derived
  // from it.
  std::shared_ptr<const Clip> samples = std::move(voice.samples);
  playing.voice = std::move(voice);
  Attach(playing, std::move(samples));
  readDue_ = true;
}

void VoiceMixer::Stop(int channel) {
  if (channel >= 0 && static_cast<std::size_t>(channel) < channels_.size()) channels_[static_cast<std::size_t>(channel)] = {};
}

void VoiceMixer::Supply(const std::string& clip, const std::shared_ptr<const Clip>& samples) {
  for (Channel& channel : channels_) {
    if (channel.voice.samples || channel.voice.clip != clip) continue;
    Attach(channel, samples);
    readDue_ = true;
  }
}

// Goes by the clip's name, which stays set while the voice waits for samples and is cleared when
// the channel is reset.
bool VoiceMixer::Busy(int channel) const {
  return channel >= 0 && static_cast<std::size_t>(channel) < channels_.size() &&
         !channels_[static_cast<std::size_t>(channel)].voice.clip.empty();
}

bool VoiceMixer::Reach(Channel& channel) {
  const std::size_t position = channel.voice.position;
  if (position >= channel.at && position - channel.at < channel.samples.size()) return true;
  std::size_t count = channel.aheadCount;
  // A window read ahead serves only if it starts exactly at the position. The swap leaves the used
  // buffer as the spare for the next read.
  if (count > 0 && channel.aheadAt == position) {
    std::swap(channel.window, channel.ahead);
    channel.aheadCount = 0;
  } else {
    count = std::min(kWindow, channel.length - position);
    if (!channel.window) channel.window = Room();
    if (!channel.file->Read(position, {channel.window.get(), count})) {
      failure_ = channel.voice.clip;
      Attach(channel, nullptr);
      return false;
    }
  }
  channel.at = position;
  channel.samples = {channel.window.get(), count};
  readDue_ = true;
  return true;
}

template <typename Take>
std::size_t VoiceMixer::Advance(Channel& channel, std::size_t frames, Take take) {
  std::size_t& position = channel.voice.position;
  std::size_t written = 0;
  while (written < frames && Reach(channel)) {
    // Ends at the request or at the window, whichever is nearer: with 1024 frames wanted at
    // position 32000 and a window ending at 32768, the first run is 768 and the next window gives
    // 256.
    const std::size_t run = std::min(frames - written, channel.at + channel.samples.size() - position);
    take(written, channel.samples.data() + (position - channel.at), run);
    written += run;
    position += run;
    if (position < channel.length) continue;
    if (!channel.voice.loop) {
      // Resetting the channel also resets what `position` refers to, so the loop must end here.
      channel = {};
      break;
    }
    position = 0;
  }
  return written;
}

std::optional<VoiceMixer::Read> VoiceMixer::DueRead() {
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    Channel& channel = channels_[c];
    // A voice with no window yet is passed over: its first one is read by Reach during the mix.
    if (channel.length == 0 || !channel.file || channel.samples.empty()) continue;
    std::size_t next = channel.at + channel.samples.size();
    if (next == channel.length) {
      if (!channel.voice.loop) continue;
      next = 0;
    }
    if (channel.aheadCount > 0 && channel.aheadAt == next) continue;
    channel.aheadCount = 0;
    if (!channel.ahead) channel.ahead = Room();
    // The flag stays set, since other channels may be due too. Until this read is delivered, a
    // further search would find the same window due again.
    return Read{c, channel.voice.samples->file, next, std::min(kWindow, channel.length - next), std::move(channel.ahead)};
  }
  readDue_ = false;
  return std::nullopt;
}

void VoiceMixer::Deliver(Read read) {
  if (read.channel >= channels_.size() || !read.samples) return;
  Channel& channel = channels_[read.channel];
  // The channel may have been stopped or given another clip during the read. A window that merely
  // comes too late is accepted: Reach ignores it by its start, and DueRead discards it.
  if (!channel.voice.samples || channel.voice.samples->file != read.file) return;
  channel.ahead = std::move(read.samples);
  channel.aheadAt = read.at;
  channel.aheadCount = read.count;
}

void VoiceMixer::Mix(std::int16_t* out, std::size_t frames, int channels) {
  const auto channelCount = static_cast<std::size_t>(channels);
  const auto sounds = [](const Channel& channel) { return channel.length > 0; };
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
      if (channelCount == 2) {
        WriteVoiceStereo(out + 2 * at, from, run, gain);
      } else {
        WriteFrames(out + at * channelCount, run, channelCount, [&](std::size_t i) { return from[i] * gain; });
      }
    });
    // Silence for what the voice did not cover, because it ended or its file failed.
    std::fill(out + written * channelCount, out + frames * channelCount, std::int16_t{0});
    return;
  }
  sum_.assign(frames, 0);
  std::int32_t* sum = sum_.data();
  for (Channel& channel : channels_) {
    if (!sounds(channel)) continue;
    const std::int32_t gain = channel.gain;
    Advance(channel, frames, [&](std::size_t at, const std::int16_t* from, std::size_t run) {
      // Clipping waits until all voices are added: 30000 + 10000 - 15000 gives 25000, where
      // clipping at each step would give 17767. At full volume a product stays within 2^23, so 32
      // bits hold 255 voices.
      for (std::size_t i = 0; i < run; ++i) sum[at + i] += from[i] * gain;
    });
  }
  WriteFrames(out, frames, channelCount, [&](std::size_t i) { return sum[i]; });
}

}  // namespace backends

/*
 * Makes sound clips in slices of time, hands the finished samples to the page and forwards play
 * and stop requests to it. The constructor queues the clip names, Play moves a wanted one to the
 * front, and Synthesize works from the front, keeping a half-made clip in current_ between calls.
 */
#include "backends/web/web_audio_device.hpp"

#include <emscripten.h>

#include <algorithm>
#include <vector>

// clang-format off
EM_JS(void, tarnvelt_audio_clip, (const char* name, const float* samples, int count, int sampleRate), {
  Module.tarnveltAudio.addClip(UTF8ToString(name), HEAPF32.subarray(samples >> 2, (samples >> 2) + count), sampleRate);
});
EM_JS(void, tarnvelt_audio_play, (int channel, const char* clip, float pitch, float volume, int loop), {
  Module.tarnveltAudio.play(channel, UTF8ToString(clip), pitch, volume, loop !== 0);
});
EM_JS(void, tarnvelt_audio_stop, (int channel), { Module.tarnveltAudio.stop(channel); });
// clang-format on

namespace backends {

WebAudioDevice::WebAudioDevice() {
  for (std::string& name : SynthesizedClipNames()) queue_.push_back(std::move(name));
}

void WebAudioDevice::Play(int channel, const Playback& playback) {
  Prioritise(playback.clip);
  // Sent at once, even if the clip has not been made yet.
  tarnvelt_audio_play(channel, playback.clip.c_str(), playback.pitch, playback.volume, playback.loop ? 1 : 0);
}

void WebAudioDevice::Stop(int channel) { tarnvelt_audio_stop(channel); }

void WebAudioDevice::Prioritise(const std::string& clip) {
  auto it = std::find(queue_.begin(), queue_.end(), clip);
  // A clip missing from the queue is already made, in progress or unknown, so there is nothing to
  // move.
  if (it == queue_.begin() || it == queue_.end()) return;
  queue_.erase(it);
  queue_.push_front(clip);
}

void WebAudioDevice::Synthesize(std::chrono::steady_clock::duration budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  while (std::chrono::steady_clock::now() < end) {
    if (!current_) {
      if (queue_.empty()) return;
      currentName_ = queue_.front();
      queue_.pop_front();
      current_.emplace(currentName_, kSampleRate);
    }
    // On false the clip stays in current_, and the next call resumes it.
    if (!current_->Advance(end - std::chrono::steady_clock::now())) return;
    const std::vector<float> samples = current_->Take();
    current_.reset();
    if (!samples.empty()) {
      // The page gets a view of this memory, not a copy, and the vector dies at the end of this
      // pass.
      tarnvelt_audio_clip(currentName_.c_str(), samples.data(), static_cast<int>(samples.size()), kSampleRate);
    }
  }
}

}  // namespace backends

#include "backends/sdl/sdl_audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "backends/sdl/mixer_library.hpp"
#include "backends/render/sound_recipes.hpp"
#include "engine/log.hpp"

namespace backends {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChunkFrames = 1024;

// Interleaved 16-bit frames in the device's format, the mono sound on every output channel.
std::vector<std::int16_t> ToDeviceFormat(const std::vector<float>& mono, int channels) {
  std::vector<std::int16_t> out;
  out.reserve(mono.size() * static_cast<std::size_t>(channels));
  for (float sample : mono) {
    const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
    for (int c = 0; c < channels; ++c) out.push_back(value);
  }
  return out;
}

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The default output can be opened: probed before the mixer is loaded, so a machine without
// sound never loads it.
bool DeviceAvailable() {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kChunkFrames;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) return false;
  SDL_CloseAudioDevice(device);
  return true;
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  if (synthesis_.valid()) synthesis_.wait();
  if (state_ != State::Open) return;
  mixer_->HaltChannel(-1);
  for (auto& [name, clip] : clips_) mixer_->FreeChunk(clip.chunk);
  mixer_->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
  if (state_ != State::Closed) return state_ == State::Open;
  // Our own hold on the audio subsystem, released in the destructor whoever else holds it.
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  const std::string problem = started ? OpenMixer() : SDL_GetError();
  if (!problem.empty()) {
    engine::Log::Warning("No sound device (" + problem + "): the game runs silent");
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state_ = State::Silent;
    waiting_.clear();
    return false;
  }
  state_ = State::Open;
  int rate = kSampleRate;
  Uint16 format = AUDIO_S16SYS;
  int channels = 2;
  mixer_->QuerySpec(&rate, &format, &channels);
  allocated_ = mixer_->AllocateChannels(std::max(channelCount_, 1));
  synthesis_ = std::async(std::launch::async, [rate, channels] {
    Bank bank;
    for (const std::string& name : SynthesizedClipNames()) {
      bank[name] = ToDeviceFormat(SynthesizeClip(name, rate), channels);
    }
    return bank;
  });
  return true;
}

std::string SdlAudioDevice::OpenMixer() {
  if (!DeviceAvailable()) return SDL_GetError();
  std::string error;
  mixer_ = MixerLibrary::Get(error);
  if (!mixer_) return error;
  if (mixer_->OpenAudio(kSampleRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) return SDL_GetError();
  return "";
}

void SdlAudioDevice::WaitForClips() {
  if (synthesis_.valid()) synthesis_.wait();
  Update();
}

void SdlAudioDevice::Update() {
  if (!synthesis_.valid() || synthesis_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  InstallClips(synthesis_.get());
  // One-shots asked for while the clips were being made are stale by now; loops (the
  // music) start late rather than never.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& [channel, playback] : waiting) {
    if (playback.loop) Start(channel, playback);
  }
}

void SdlAudioDevice::InstallClips(Bank bank) {
  for (auto& [name, samples] : bank) {
    Clip& clip = clips_[name];
    clip.samples = std::move(samples);
    clip.chunk = mixer_->QuickLoadRaw(reinterpret_cast<Uint8*>(clip.samples.data()),
                                   static_cast<Uint32>(clip.samples.size() * sizeof(std::int16_t)));
  }
}

int SdlAudioDevice::OpenChannel() {
  const int channel = channelCount_++;
  if (state_ == State::Open && channelCount_ > allocated_) allocated_ = mixer_->AllocateChannels(channelCount_);
  return channel;
}

void SdlAudioDevice::Play(int channel, const Playback& playback) {
  if (state_ == State::Silent || channel < 0) return;
  if (!ClipsReady()) {
    waiting_[channel] = playback;
    return;
  }
  Start(channel, playback);
}

void SdlAudioDevice::Start(int channel, const Playback& playback) {
  auto it = clips_.find(playback.clip);
  if (it == clips_.end() || !it->second.chunk || channel >= allocated_) return;
  mixer_->Volume(channel, MixerVolume(playback.volume));
  mixer_->PlayChannelTimed(channel, it->second.chunk, playback.loop ? -1 : 0, -1);
}

void SdlAudioDevice::Stop(int channel) {
  waiting_.erase(channel);
  if (state_ == State::Open && channel >= 0 && channel < allocated_) mixer_->HaltChannel(channel);
}

}  // namespace backends

#include "backends/sdl/sdl_audio_device.hpp"

#include <algorithm>

#include "backends/render/sound_recipes.hpp"
#include "engine/log.hpp"

namespace backends {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChunkFrames = 2048;

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  if (!worker_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  SDL_WaitThread(worker_, nullptr);
}

void SdlAudioDevice::Open() {
  std::lock_guard lock(mutex_);
  if (state_ != State::Closed) return;
  state_ = State::Opening;
  // An SDL thread, so that SDL releases what it keeps per thread when the worker ends.
  worker_ = SDL_CreateThread(
      [](void* self) {
        static_cast<SdlAudioDevice*>(self)->Work();
        return 0;
      },
      "tarnvelt-sound", this);
  if (!worker_) {
    state_ = State::Silent;
    problem_ = SDL_GetError();
  }
}

void SdlAudioDevice::Work() {
  // Our own hold on the audio subsystem, released when the worker ends, whoever else holds it.
  const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  std::string problem = started ? OpenDevice() : SDL_GetError();
  std::unique_lock lock(mutex_);
  state_ = problem.empty() ? State::Open : State::Silent;
  problem_ = std::move(problem);
  if (state_ == State::Silent) {
    mixer_ = {};
    wanted_.clear();
  }
  wake_.notify_all();
  while (state_ == State::Open) {
    wake_.wait(lock, [this] { return stopping_ || !wanted_.empty(); });
    if (stopping_) break;
    const std::string clip = wanted_.front();
    const int rate = rate_;
    lock.unlock();
    auto samples = std::make_shared<const ClipSamples>(SynthesizeClip16(clip, rate));
    lock.lock();
    wanted_.pop_front();
    clips_[clip] = samples;
    mixer_.Supply(clip, samples);
    wake_.notify_all();
  }
  lock.unlock();
  // Closing waits for the audio thread: here, not on the frame loop's thread.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kChunkFrames;
  wanted.callback = &SdlAudioDevice::Fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) return SDL_GetError();
  {
    std::lock_guard lock(mutex_);
    device_ = device;
    rate_ = obtained.freq;
    outputChannels_ = obtained.channels;
  }
  SDL_PauseAudioDevice(device, 0);
  return "";
}

void SdlAudioDevice::Fill(void* self, Uint8* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  std::lock_guard lock(device.mutex_);
  const int channels = std::max(device.outputChannels_, 1);
  device.mixer_.Mix(reinterpret_cast<std::int16_t*>(stream),
                    static_cast<std::size_t>(bytes) / sizeof(std::int16_t) / static_cast<std::size_t>(channels), channels);
}

void SdlAudioDevice::Update() {
  std::string problem;
  {
    std::lock_guard lock(mutex_);
    if (warned_ || state_ != State::Silent) return;
    warned_ = true;
    problem = problem_;
  }
  engine::Log::Warning("No sound device (" + problem + "): the game runs silent");
}

void SdlAudioDevice::WaitUntilSettled() {
  {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] {
      return state_ == State::Closed || state_ == State::Silent || (state_ == State::Open && wanted_.empty());
    });
  }
  Update();
}

bool SdlAudioDevice::Silent() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Silent;
}

bool SdlAudioDevice::Playing(int channel) const {
  std::lock_guard lock(mutex_);
  return mixer_.Busy(channel);
}

int SdlAudioDevice::ClipCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(clips_.size());
}

std::shared_ptr<const ClipSamples> SdlAudioDevice::Find(const std::string& clip) {
  if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
  if (std::find(wanted_.begin(), wanted_.end(), clip) == wanted_.end()) {
    wanted_.push_back(clip);
    wake_.notify_all();
  }
  return nullptr;
}

void SdlAudioDevice::Play(int channel, const Playback& playback) {
  if (channel < 0 || channel >= channelCount_) return;
  std::lock_guard lock(mutex_);
  if (state_ == State::Silent) return;
  if (state_ != State::Open && !playback.loop) return;
  mixer_.Start(channel, {playback.clip, Find(playback.clip), 0, playback.volume, playback.loop});
}

void SdlAudioDevice::Stop(int channel) {
  std::lock_guard lock(mutex_);
  mixer_.Stop(channel);
}

}  // namespace backends

/*
 * Plays clips through an SDL audio device, with the caller, a worker thread and SDL's audio
 * callback meeting at one mutex. Open starts the worker, which opens the device and then serves
 * the queue of wanted clips until the destructor stops it. Play starts a voice at once and,
 * through Find, queues a clip not made yet; the worker makes it unlocked and passes it to the
 * mixer under the lock. KeepLoopsIn has to come first, because Find settles whether a loop may go
 * to a file when it queues it.
 */
#include "backends/sdl/sdl_audio_device.hpp"

#include <algorithm>

#include "backends/render/sound_recipes.hpp"
#include "backends/sdl/clip_file.hpp"
#include "engine/log.hpp"

namespace backends {

namespace {

constexpr int kSampleRate = 44100;
// At 44100 frames a second this is about 46 ms of sound per callback.
constexpr int kChunkFrames = 2048;

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  if (!worker_) return;
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and falling
    // asleep.
    stopping_ = true;
  }
  wake_.notify_all();
  // The worker closes the device before it ends, so no callback can touch the members once this
  // returns.
  SDL_WaitThread(worker_, nullptr);
}

void SdlAudioDevice::KeepLoopsIn(std::filesystem::path folder, std::string build) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
  build_ = std::move(build);
}

void SdlAudioDevice::Open() {
  std::lock_guard lock(mutex_);
  // A failed opening leaves the state Silent, so a later call does not try again.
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
  // OpenDevice takes the mutex itself, so it has to run before this function locks it.
  std::string problem = started ? OpenDevice() : SDL_GetError();
  std::unique_lock lock(mutex_);
  state_ = problem.empty() ? State::Open : State::Silent;
  problem_ = std::move(problem);
  if (state_ == State::Silent) {
    // Loops may have been accepted while the device was opening; with no device, nothing would
    // make or play them.
    mixer_ = {};
    wanted_.clear();
  }
  wake_.notify_all();
  while (state_ == State::Open) {
    wake_.wait(lock, [this] { return stopping_ || !wanted_.empty(); });
    if (stopping_) break;
    const Wanted wanted = wanted_.front();
    const int rate = rate_;
    // Read now and not when the clip was queued: if Mix has cleared folder_ meanwhile, the clip is
    // made in memory.
    const std::filesystem::path folder = wanted.inFile ? folder_ : std::filesystem::path();
    lock.unlock();
    std::shared_ptr<const Clip> samples = Make(wanted.clip, rate, folder);
    lock.lock();
    // Removed only once the clip is made: until then the entry keeps Find from queueing it twice
    // and WaitUntilSettled from returning early.
    wanted_.pop_front();
    const std::string& clip = wanted.clip;
    clips_[clip] = samples;
    mixer_.Supply(clip, samples);
    wake_.notify_all();
  }
  // The callback takes this mutex and closing waits for the callback, so closing with the lock
  // held would deadlock.
  lock.unlock();
  // Closing waits for the audio thread: here, not on the frame loop's thread.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const Clip> SdlAudioDevice::Make(const std::string& clip, int rate,
                                                  const std::filesystem::path& folder) const {
  if (!folder.empty()) {
    // Named by our own values only: the clip's name in the game and the device's rate.
    const std::filesystem::path path = folder / (clip + "-" + std::to_string(rate) + ".clip");
    // The path stays the same from build to build; only the key tells them apart.
    const std::string key = build_ + " " + clip;
    // An existing file is tried first, then a new one, and memory last.
    std::shared_ptr<const ClipFile> file = ClipFile::Open(path, key, rate);
    if (!file) {
      file = ClipFile::Make(path, key, rate, [&](const auto& use) { SynthesizeClip16(clip, rate, use); });
    }
    if (file) return std::make_shared<const Clip>(Clip{{}, std::move(file)});
    engine::Log::Info("Sound: cannot keep " + clip + " in " + folder.string() + ", held in memory");
  }
  return std::make_shared<const Clip>(Clip{SynthesizeClip16(clip, rate), nullptr});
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
    // SDL may grant another rate or channel count, but converts the 16-bit format itself. On a
    // device that answers 48000, clips are made at 48000 and need no resampling.
    rate_ = obtained.freq;
    outputChannels_ = obtained.channels;
  }
  // SDL opens devices paused; starting only now means the first callback finds the channel count
  // set.
  SDL_PauseAudioDevice(device, 0);
  return "";
}

void SdlAudioDevice::Fill(void* self, Uint8* stream, int bytes) {
  auto& device = *static_cast<SdlAudioDevice*>(self);
  device.ReadAhead(device.Mix(stream, bytes));
}

std::optional<VoiceMixer::Read> SdlAudioDevice::Mix(Uint8* stream, int bytes) {
  std::lock_guard lock(mutex_);
  const int channels = std::max(outputChannels_, 1);
  // Bytes become frames: 8192 bytes / 2 per sample / 2 channels = 2048.
  mixer_.Mix(reinterpret_cast<std::int16_t*>(stream),
             static_cast<std::size_t>(bytes) / sizeof(std::int16_t) / static_cast<std::size_t>(channels), channels);
  if (std::optional<std::string> failed = mixer_.TakeFailure()) {
    // The file went bad while it played: from now on loops are held in memory.
    folder_.clear();
    // Erased before Find, which would otherwise return the failed clip instead of queueing it;
    // with folder_ empty, the new one is made in memory.
    clips_.erase(*failed);
    Find(*failed, true);
  }
  return mixer_.NextRead();
}

void SdlAudioDevice::ReadAhead(std::optional<VoiceMixer::Read> read) {
  // From the page cache in microseconds, but a disk may take longer: outside the lock, so the
  // frame loop never waits for it.
  if (!read) return;
  if (!read->file->Read(read->at, {read->samples.get(), read->count})) return;
  std::lock_guard lock(mutex_);
  mixer_.Deliver(std::move(*read));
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
      // Opening is the one state that always waits; Closed returns at once, since no worker would
      // ever wake it.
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

std::shared_ptr<const Clip> SdlAudioDevice::Find(const std::string& clip, bool loop) {
  if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
  // An entry already queued, or being made right now, serves later requests too.
  if (std::none_of(wanted_.begin(), wanted_.end(), [&](const Wanted& wanted) { return wanted.clip == clip; })) {
    wanted_.push_back({clip, loop && !folder_.empty() && !build_.empty()});
    wake_.notify_all();
  }
  return nullptr;
}

void SdlAudioDevice::Play(int channel, const Playback& playback) {
  if (channel < 0 || channel >= channelCount_) return;
  std::lock_guard lock(mutex_);
  if (state_ == State::Silent) return;
  if (state_ != State::Open && !playback.loop) return;
  // Find may return null; the voice starts anyway and gets its samples when the worker supplies
  // them.
  mixer_.Start(channel, {playback.clip, Find(playback.clip, playback.loop), 0, playback.volume, playback.loop});
}

void SdlAudioDevice::Stop(int channel) {
  std::lock_guard lock(mutex_);
  mixer_.Stop(channel);
}

}  // namespace backends

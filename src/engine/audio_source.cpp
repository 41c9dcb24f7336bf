/*
 * Controls one channel of the world's audio device, opened by Awake or the first Play, whichever
 * comes first. sounding_ links Play to OnDisable, so hiding the object stops the channel only if
 * it was started and not stopped since.
 */
#include "engine/audio_source.hpp"

#include "engine/services.hpp"
#include "engine/world.hpp"

namespace engine {

// channel_ and sounding_ keep their defaults; copying them would let the clone control the
// original's channel.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      pitch(other.pitch),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake) {}

void AudioSource::Awake() {
  if (channel_ < 0) channel_ = GetWorld().Audio().OpenChannel();
}

void AudioSource::Play() {
  // Played before its object was ever visible: open the channel now.
  if (channel_ < 0) channel_ = GetWorld().Audio().OpenChannel();
  GetWorld().Audio().Play(channel_, {clip, pitch, volume, loop});
  sounding_ = true;
}

void AudioSource::Stop() {
  if (channel_ < 0) return;
  GetWorld().Audio().Stop(channel_);
  sounding_ = false;
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  if (sounding_) Stop();
}

bool AudioSource::CallOperation(std::string_view name) {
  return CallNamed(*this, name, {{"Play", &AudioSource::Play}, {"Stop", &AudioSource::Stop}});
}

}  // namespace engine

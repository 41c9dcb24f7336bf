#pragma once

#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace engine {

// One playback channel of the world's audio device, opened when the component wakes.
// Hiding its object stops what it plays, as in the usual component engines. A clone opens
// a channel of its own.
class AudioSource : public Behaviour<AudioSource> {
 public:
  AudioSource() : Behaviour(false) {}
  AudioSource(const AudioSource& other);

  std::string clip;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  // Plays whenever the object becomes visible.
  bool playOnAwake = false;

  // Plays `clip` from its start on this source's channel, replacing what it played.
  void Play();
  void Stop();
  // The channel, or -1 before the component has woken.
  int Channel() const { return channel_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool CallOperation(std::string_view name) override;

 private:
  int channel_ = -1;
  bool sounding_ = false;
};

}  // namespace engine

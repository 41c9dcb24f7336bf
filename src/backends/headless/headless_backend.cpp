/*
 * Stands in for the devices of a game run without screen or sound: requests pile up in vectors in
 * call order, and the Take methods hand them over and leave the vectors empty.
 */
#include "backends/headless/headless_backend.hpp"

#include <utility>

namespace backends {

void RecordingAudioDevice::Play(int channel, const Playback& playback) {
  events_.push_back({Event::Kind::Play, channel, playback.clip, playback.pitch, playback.volume,
                     playback.loop});
}

void RecordingAudioDevice::Stop(int channel) {
  Event event;
  event.kind = Event::Kind::Stop;
  event.channel = channel;
  events_.push_back(std::move(event));
}

std::vector<RecordingAudioDevice::Event> RecordingAudioDevice::TakeEvents() {
  return std::exchange(events_, {});
}

std::vector<engine::HapticKind> RecordingHapticsDevice::TakeKinds() {
  return std::exchange(kinds_, {});
}

std::vector<std::string> HeadlessPlatform::TakeAddresses() { return std::exchange(addresses_, {}); }

// The services point into this object, so it must stay where it is while they are in use.
engine::Services HeadlessBackend::MakeServices(engine::PreferenceStore* prefs) {
  engine::Services services;
  services.prefs = prefs;
  services.audio = &audio;
  services.haptics = &haptics;
  services.platform = &platform;
  services.presenter = nullptr;
  return services;
}

}  // namespace backends

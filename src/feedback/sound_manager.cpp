/*
 * Plays named sounds through one audio channel each and switches the background music on or off.
 * The first instance to awake claims the shared pointer, survives scene loads and builds the
 * channels; PlaySound goes through that pointer and does nothing while it is null.
 */
#include "feedback/sound_manager.hpp"

#include "board/app_constant.hpp"
#include "engine/audio_source.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

SoundManager::~SoundManager() {
  // A discarded duplicate is destroyed too, and must not clear the pointer to the one in service.
  if (instance == this) instance = nullptr;
}

void SoundManager::Awake() {
  if (instance != nullptr) {
    // A reloaded scene brings a second player; the first stays in service.
    GetWorld().Destroy(Object());
    return;
  }
  instance = this;
  Object().dontDestroyOnLoad = true;
  for (Sound& sound : sounds) {
    auto& channel = Object().AddComponent<engine::AudioSource>();
    channel.clip = sound.clip;
    channel.pitch = sound.pitch;
    channel.volume = sound.volume;
    channel.loop = sound.loop;
    sound.audioSource = &channel;
  }
  // The music switch survives restarts under a key of its own; a missing key is music on.
  AppConstant::isMusicEnabled = GetWorld().Prefs().GetInt(AppConstant::isMusicMuted) == 0;
  PlayBgMusic();
}

void SoundManager::Play(std::string_view name) {
  // Checked before the search, so an unknown name is logged only while sound is on.
  if (GetWorld().Prefs().GetInt(AppConstant::isSoundEnable) == 0) return;
  for (Sound& sound : sounds) {
    // With duplicate names the first entry wins.
    if (sound.name == name) {
      if (sound.audioSource) sound.audioSource->Play();
      return;
    }
  }
  engine::Log::Warning("Sound named: " + std::string(name) + " could not be found!");
}

void SoundManager::PlayBgMusic() {
  auto* music = bgmusic ? bgmusic->GetComponent<engine::AudioSource>() : nullptr;
  if (music) music->SetEnabled(AppConstant::isMusicEnabled);
}

void SoundManager::SetMusicEnabled(bool on) {
  AppConstant::isMusicEnabled = on;
  // The stored value is inverted: on writes 0, off writes 1, matching the test in Awake.
  GetWorld().Prefs().SetInt(AppConstant::isMusicMuted, on ? 0 : 1);
  PlayBgMusic();
}

bool SoundManager::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"PlayBgMusic", &SoundManager::PlayBgMusic}});
}

void PlaySound(std::string_view name) {
  if (SoundManager::instance) SoundManager::instance->Play(name);
}

}  // namespace tarnvelt

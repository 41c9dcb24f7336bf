#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace tarnvelt {

// One named sound of the scene's list; its channel is made by the sound player.
struct Sound {
  std::string name;
  std::string clip;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool loop = false;
  engine::AudioSource* audioSource = nullptr;
};

// The one long-lived sound player: every sound effect is played by name through it.
class SoundManager : public engine::Behaviour<SoundManager> {
 public:
  // One per thread that runs a game.
  static inline thread_local SoundManager* instance = nullptr;

  std::vector<Sound> sounds;
  engine::GameObject* bgmusic = nullptr;

  SoundManager() : Behaviour(false) {}
  ~SoundManager() override;

  void Awake() override;
  // Plays the named sound unless sound is switched off; an unknown name is logged.
  void Play(std::string_view name);
  // The music follows `AppConstant::isMusicEnabled`.
  void PlayBgMusic();
  // Switches the music on or off at once and remembers the choice.
  void SetMusicEnabled(bool on);
  bool CallOperation(std::string_view name) override;
};

// Plays the named sound through the sound player; nothing while the scene has none.
void PlaySound(std::string_view name);

}  // namespace tarnvelt

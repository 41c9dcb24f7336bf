/*
 * Builds the sound table that BuildSoundPlayer assigns to the sound manager: names are collected
 * first, then each becomes an entry.
 */
#include "scene/sound_list.hpp"

#include <string>

namespace tarnvelt {

std::vector<Sound> SoundList() {
  std::vector<std::string> names = {"PanelShow", "TileBack", "Swipe", "ButtonClick", "HammerHit",
                                    "RemoveTile", "LevelFail"};
  // Gives "1" to "14"; with seven fixed names and "Level0" to "Level6" that makes 28.
  for (int i = 1; i <= 14; ++i) names.push_back(std::to_string(i));
  for (int i = 0; i <= 6; ++i) names.push_back("Level" + std::to_string(i));

  std::vector<Sound> sounds;
  for (const std::string& name : names) {
    Sound sound;
    sound.name = name;
    sound.clip = name;
    sound.volume = name == "LevelFail" ? 0.9f : 0.8f;
    sounds.push_back(sound);
  }
  return sounds;
}

}  // namespace tarnvelt

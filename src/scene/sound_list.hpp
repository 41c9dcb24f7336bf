#pragma once

#include <vector>

#include "feedback/sound_manager.hpp"

namespace tarnvelt {

// Every sound name the game plays, each on a clip of the same name.
std::vector<Sound> SoundList();

inline constexpr const char* kMusicClip = "Music";

}  // namespace tarnvelt

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace backends {

// Every clip the desktop game can play, synthesised by our own code: the scene's named
// sounds and the background music. Mono samples in -1..1.
std::vector<std::string> SynthesizedClipNames();
// Empty for a name without a recipe.
std::vector<float> SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace backends

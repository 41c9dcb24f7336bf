#pragma once

#include "engine/math.hpp"

namespace engine {

// A channel of an sRGB colour made linear (0..1 in, 0..1 out).
float LinearChannel(float srgb);
// The inverse of LinearChannel.
float SrgbChannel(float linear);
// The relative luminance of an sRGB colour, as the web's accessibility guidelines define it.
float RelativeLuminance(Color color);
// (lighter + 0.05) / (darker + 0.05): from 1 (the same) to 21 (black on white). Opacity is
// not considered.
float ContrastRatio(Color a, Color b);

}  // namespace engine

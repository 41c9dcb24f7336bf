/*
 * Converts sRGB channels to linear light and back, and builds luminance and contrast on the linear
 * values, since the channel weights apply to light rather than to encoded values.
 */
#include "engine/color_contrast.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float LinearChannel(float srgb) {
  return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

float SrgbChannel(float linear) {
  linear = std::clamp(linear, 0.0f, 1.0f);
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

float RelativeLuminance(Color color) {
  return 0.2126f * LinearChannel(color.r) + 0.7152f * LinearChannel(color.g) + 0.0722f * LinearChannel(color.b);
}

float ContrastRatio(Color a, Color b) {
  const float la = RelativeLuminance(a);
  const float lb = RelativeLuminance(b);
  // The order of the colours does not matter.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace engine

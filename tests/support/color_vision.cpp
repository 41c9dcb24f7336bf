/*
 * Takes sRGB colours to linear light, then either applies a 3×3 matrix to imitate a colour vision
 * deficiency or goes on through XYZ to CIELAB to measure a distance. Simulate hands back an sRGB
 * colour, so two simulated colours can go straight into DeltaE76 to see how far apart they stay
 * for that viewer. Nothing here keeps state between calls.
 */
#include "support/color_vision.hpp"

#include <algorithm>
#include <cmath>

#include "engine/color_contrast.hpp"

namespace tarnvelt::test {

namespace {

struct Lab {
  float l, a, b;
};

// The two branches meet at the threshold: both give 24/116, about 0.207, so very dark colours
// cause no jump.
float LabCurve(float t) {
  constexpr float kEpsilon = 216.0f / 24389.0f;
  constexpr float kKappa = 24389.0f / 27.0f;
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
}

Lab ToLab(engine::Color color) {
  const float r = engine::LinearChannel(color.r);
  const float g = engine::LinearChannel(color.g);
  const float b = engine::LinearChannel(color.b);
  // Dividing x and z by the white point brings white to about 1 on all three axes, so greys get a
  // and b near 0. The weights of y already sum to 1.
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  const float fx = LabCurve(x);
  const float fy = LabCurve(y);
  const float fz = LabCurve(z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

using Matrix = float[3][3];
// Rows are output channels, columns input channels. Each row sums to 1 within rounding, in all
// three matrices, so greys pass through unchanged.
constexpr Matrix kProtanopia = {{0.152286f, 1.052583f, -0.204868f},
                                {0.114503f, 0.786281f, 0.099216f},
                                {-0.003882f, -0.048116f, 1.051998f}};
constexpr Matrix kDeuteranopia = {{0.367322f, 0.860646f, -0.227968f},
                                  {0.280085f, 0.672501f, 0.047413f},
                                  {-0.011820f, 0.042940f, 0.968881f}};
constexpr Matrix kTritanopia = {{1.255528f, -0.076749f, -0.178779f},
                                {-0.078411f, 0.930809f, 0.147602f},
                                {0.004733f, 0.691367f, 0.303900f}};

}  // namespace

std::string_view NameOf(Vision vision) {
  switch (vision) {
    case Vision::Normal: return "normal vision";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "";
}

engine::Color Simulate(engine::Color color, Vision vision) {
  if (vision == Vision::Normal) return color;
  const Matrix& m = vision == Vision::Protanopia ? kProtanopia : vision == Vision::Deuteranopia ? kDeuteranopia : kTritanopia;
  const float in[3] = {engine::LinearChannel(color.r), engine::LinearChannel(color.g), engine::LinearChannel(color.b)};
  float out[3];
  for (int row = 0; row < 3; ++row) {
    // Results can leave the range: pure green under protanopia gives a red of 1.052583, cut to 1,
    // and a blue of -0.048116, raised to 0.
    out[row] = std::clamp(m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2], 0.0f, 1.0f);
  }
  return {engine::SrgbChannel(out[0]), engine::SrgbChannel(out[1]), engine::SrgbChannel(out[2]), color.a};
}

float DeltaE76(engine::Color a, engine::Color b) {
  const Lab p = ToLab(a);
  const Lab q = ToLab(b);
  return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace tarnvelt::test

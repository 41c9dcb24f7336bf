#include "scene/block_colors.hpp"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/color_contrast.hpp"
#include "feedback/readable_label.hpp"

namespace tarnvelt {

namespace {

// Strong, distinct hues that walk around the colour wheel as values double, each next to
// neighbours it is easy to tell apart. After the first round the hues come back deeper, then
// brighter, so long games keep telling apart. Light faces carry dark numbers.
constexpr unsigned kRgb[] = {
    0x8d99ae,  // 1 (never on the board in play)
    0xf25f5c,  // 2
    0xf7a325,  // 4
    0x4cb944,  // 8
    0x448cdf,  // 16
    0xa370e7,  // 32
    0xf15bb5,  // 64
    0x00b8a9,  // 128
    0xff7b00,  // 256
    0x4f5bd5,  // 512
    0xd62246,  // 1K
    0x7cb518,  // 2K
    0x5e60ce,  // 4K
    0xe09f3e,  // 8K
    0x06aed5,  // 16K
    0xb5179e,  // 32K
    0x499a5c,  // 65K
    0xef4f73,  // 131K
    0x4193b7,  // 262K
    0xc77dff,  // 524K
    0xfb8500,  // 1M
    0x179e5a,  // 2M
    0x7209b7,  // 4M
    0xe85a62,  // 8M
    0x2a9d8f,  // 16M
    0xffb703,  // 33M
    0x43aa8b,  // 67M
    0x8338ec,  // 134M
    0xff3578,  // 268M
    0x3a86ff,  // 536M
    0xc07846,  // 1B
    0x52b788,  // 2B
    0x9c4edc,  // 4B
    0xd00000,  // 8B
    0x0077b6,  // 17B
    0xf48c06,  // 34B
    0x2d6a4f,  // 68B
    0xb5838d,  // 137B
    0x5a189a,  // 274B
    0xe85e10,  // 549B
    0x4393b2,  // 1a
    0xc9184a,  // 2a
    0x6a994e,  // 4a
    0x4361ee,  // 8a
    0xdc2f02,  // 17a
    0x7b2cbf,  // 35a
    0x0096c7,  // 70a
    0xfaa307,  // 140a
    0x9e0059,  // 281a
    0x529776,  // 562a
    0x3f37c9,  // 1b
    0xe76f51,  // 2b
};

// For colour-vision deficiencies: six faces that stay apart from one another (and from the
// tray) under red-, green- and blue-blindness, light and deep in turn, repeated up the values.
constexpr unsigned kColorBlindRgb[] = {0x3e4aeb, 0xd6a32b, 0x148531, 0xf9f52c, 0x9f4d68, 0x99c9fd};

constexpr float kPi = 3.14159265358979f;
// Below it a face's label is hard to read whichever of the two label colours it takes.
constexpr float kMinContrast = 4.6f;

engine::Color FromLinear(float r, float g, float b) {
  return {engine::SrgbChannel(r), engine::SrgbChannel(g), engine::SrgbChannel(b), 1.0f};
}

// A colour from its perceptual lightness, chroma and hue (degrees), with the chroma lowered
// until the colour fits the screen's range.
engine::Color FromLch(float lightness, float chroma, float hue) {
  const float h = hue * kPi / 180.0f;
  for (;; chroma -= 0.005f) {
    const float a = chroma * std::cos(h);
    const float b = chroma * std::sin(h);
    const float l = std::pow(lightness + 0.3963377774f * a + 0.2158037573f * b, 3.0f);
    const float m = std::pow(lightness - 0.1055613458f * a - 0.0638541728f * b, 3.0f);
    const float s = std::pow(lightness - 0.0894841775f * a - 1.2914855480f * b, 3.0f);
    const float red = 4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s;
    const float green = -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s;
    const float blue = -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s;
    const bool inside = red >= 0.0f && red <= 1.0f && green >= 0.0f && green <= 1.0f && blue >= 0.0f && blue <= 1.0f;
    if (inside || chroma <= 0.0f) return FromLinear(red, green, blue);
  }
}

float LabelContrast(engine::Color face) { return engine::ContrastRatio(LabelColorOn(face), face); }

// Past the table: the hue turns by the golden angle with every doubling, so no two close
// values share a hue, and the faces are deep and light in turn; a face too close to the
// middle grey for either label is pushed further the way it leans.
engine::Color GeneratedColor(int exponent) {
  const bool deep = exponent % 2 == 0;
  float lightness = deep ? 0.50f : 0.80f;
  const float hue = std::fmod(static_cast<float>(exponent) * 137.508f, 360.0f);
  engine::Color color = FromLch(lightness, 0.15f, hue);
  while (LabelContrast(color) < kMinContrast) {
    lightness += deep ? -0.01f : 0.01f;
    color = FromLch(lightness, 0.15f, hue);
  }
  return color;
}

}  // namespace

const std::vector<engine::Color>& BlockColors() {
  static const std::vector<engine::Color> colors = [] {
    std::vector<engine::Color> list;
    for (unsigned rgb : kRgb) list.push_back(engine::Color::FromRgb(rgb));
    for (int e = static_cast<int>(std::size(kRgb)); e < kBlockColorCount; ++e) list.push_back(GeneratedColor(e));
    return list;
  }();
  return colors;
}

const std::vector<engine::Color>& ColorBlindBlockColors() {
  static const std::vector<engine::Color> colors = [] {
    std::vector<engine::Color> list{engine::Color::FromRgb(kRgb[0])};
    for (int e = 1; e < kBlockColorCount; ++e) {
      list.push_back(engine::Color::FromRgb(kColorBlindRgb[static_cast<std::size_t>(e - 1) % std::size(kColorBlindRgb)]));
    }
    return list;
  }();
  return colors;
}

}  // namespace tarnvelt

/*
 * Checks that tile colours can be told apart and their labels read, in the standard palette and
 * the colour-blind one. The first tests pin the measuring tools, contrast ratio and simulated
 * colour vision, to known results, and the palette tests then rely on them. Those run once per
 * palette and treat an index as the exponent of the tile's value.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "engine/color_contrast.hpp"
#include "feedback/readable_label.hpp"
#include "feedback/tile_cue.hpp"
#include "scene/block_colors.hpp"
#include "support/color_vision.hpp"

namespace {

using tarnvelt::test::DeltaE76;
using tarnvelt::test::Simulate;
using tarnvelt::test::Vision;

constexpr engine::Color kWhite = engine::Color::FromRgb(0xffffff);
constexpr engine::Color kBlack = engine::Color::FromRgb(0x000000);

// Turns channels from 0 to 1 into the usual hex form for failure messages. Adding 0.5 before the
// cast rounds to nearest: 0.5 becomes 128, written 80. Eight characters hold the hash, six digits
// and the terminator.
std::string Hex(engine::Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(c.r * 255.0f + 0.5f),
                static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f));
  return text;
}

// The ratio divides the lighter luminance plus 0.05 by the darker plus 0.05, so black and white
// give 1.05 / 0.05 = 21 in either order.
TEST(ContrastRatio, FollowsTheAccessibilityFormula) {
  EXPECT_NEAR(engine::ContrastRatio(kBlack, kWhite), 21.0f, 1e-3f);
  EXPECT_NEAR(engine::ContrastRatio(kWhite, kBlack), 21.0f, 1e-3f);
  EXPECT_NEAR(engine::ContrastRatio(kWhite, kWhite), 1.0f, 1e-6f);
  // The well-known grey that just misses 4.5:1 on white, and the one that just makes it.
  EXPECT_NEAR(engine::ContrastRatio(engine::Color::FromRgb(0x777777), kWhite), 4.48f, 0.01f);
  EXPECT_NEAR(engine::ContrastRatio(engine::Color::FromRgb(0x767676), kWhite), 4.54f, 0.01f);
}

TEST(ColorVision, SimulationsConfuseTheColoursEachDeficiencyConfuses) {
  const engine::Color red = engine::Color::FromRgb(0xd62728);
  const engine::Color green = engine::Color::FromRgb(0x2ca02c);
  const engine::Color blue = engine::Color::FromRgb(0x3050f0);
  const engine::Color teal = engine::Color::FromRgb(0x00a0a0);
  EXPECT_GT(DeltaE76(red, green), 80.0f);
  EXPECT_LT(DeltaE76(Simulate(red, Vision::Deuteranopia), Simulate(green, Vision::Deuteranopia)), 30.0f);
  EXPECT_LT(DeltaE76(Simulate(red, Vision::Protanopia), Simulate(green, Vision::Protanopia)), 45.0f);
  // Blue-blindness keeps red and green apart.
  EXPECT_GT(DeltaE76(Simulate(red, Vision::Tritanopia), Simulate(green, Vision::Tritanopia)), 60.0f);
  // Measured against the unsimulated distance: the simulation has to take away more than half of
  // the difference between these two.
  EXPECT_LT(DeltaE76(Simulate(blue, Vision::Tritanopia), Simulate(teal, Vision::Tritanopia)),
            DeltaE76(blue, teal) / 2.0f);
  // Grey stays grey.
  const engine::Color grey = engine::Color::FromRgb(0x808080);
  for (Vision vision : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia}) {
    EXPECT_LT(DeltaE76(Simulate(grey, vision), grey), 1.0f) << NameOf(vision);
  }
}

struct Palette {
  const char* name;
  // A function, not the colours themselves, so that a test can also tell by its address which
  // palette it was given.
  const std::vector<engine::Color>& (*colors)();
};

void PrintTo(const Palette& c, std::ostream* out) { *out << c.name; }

class BlockPalette : public ::testing::TestWithParam<Palette> {};

TEST_P(BlockPalette, GivesEveryValueAColourThatIsNeverWhite) {
  const std::vector<engine::Color>& colors = GetParam().colors();
  ASSERT_EQ(colors.size(), static_cast<std::size_t>(tarnvelt::kBlockColorCount));
  // Starts at 1 because index 0 would be 2^0, and the smallest tile is 2. The label test below
  // covers index 0 as well.
  for (std::size_t e = 1; e < colors.size(); ++e) {
    EXPECT_GT(DeltaE76(colors[e], kWhite), 10.0f) << "2^" << e << " is " << Hex(colors[e]);
    EXPECT_EQ(colors[e].a, 1.0f) << "2^" << e;
  }
}

TEST_P(BlockPalette, WritesEveryLabelAtAContrastOfAtLeastFourAndAHalf) {
  const std::vector<engine::Color>& colors = GetParam().colors();
  for (std::size_t e = 0; e < colors.size(); ++e) {
    const engine::Color label = tarnvelt::LabelColorOn(colors[e]);
    EXPECT_GE(engine::ContrastRatio(label, colors[e]), 4.5f)
        << "2^" << e << ": " << Hex(label) << " on " << Hex(colors[e]);
  }
}

// Neighbouring values must not look alike; the colour-blind palette must hold that for the
// three deficiencies as well.
TEST_P(BlockPalette, KeepsNeighbouringValuesApart) {
  const std::vector<engine::Color>& colors = GetParam().colors();
  std::vector<Vision> visions{Vision::Normal};
  // The standard palette is held to normal vision only; the colour-blind one must pass under four
  // kinds of sight.
  if (GetParam().colors == &tarnvelt::ColorBlindBlockColors) {
    visions.insert(visions.end(), {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia});
  }
  for (Vision vision : visions) {
    // Starts above the distances expected between colours, so the first pair replaces it. Keeping
    // the minimum lets one failure name the worst pair.
    float closest = 1000.0f;
    std::size_t at = 0;
    for (std::size_t e = 2; e < colors.size(); ++e) {
      const float distance = DeltaE76(Simulate(colors[e - 1], vision), Simulate(colors[e], vision));
      if (distance < closest) {
        closest = distance;
        at = e;
      }
    }
    // The message is built only on failure. By then a pair closer than 20 has been kept, so at is
    // 2 or more and at - 1 is a valid index.
    EXPECT_GE(closest, 20.0f) << NameOf(vision) << ": 2^" << at - 1 << " " << Hex(colors[at - 1]) << " and 2^" << at
                              << " " << Hex(colors[at]);
  }
}

// The palette's name becomes part of the test's name, so it must consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(Palettes, BlockPalette,
                         ::testing::Values(Palette{"Standard", &tarnvelt::BlockColors},
                                           Palette{"ColorBlind", &tarnvelt::ColorBlindBlockColors}),
                         [](const auto& info) { return std::string(info.param.name); });

// The marks repeat every four values, so the risky step is the wrap: 2^4 carries cue-4 and 2^5
// carries cue-1 again. The comparison is by text, not by pointer.
TEST(TileCue, NeverGivesAValueAndItsDoubleTheSameMark) {
  for (long e = 1; e < tarnvelt::kBlockColorCount; ++e) {
    EXPECT_STRNE(tarnvelt::TileCue::SpriteFor(e), tarnvelt::TileCue::SpriteFor(e + 1)) << "2^" << e;
  }
  EXPECT_STREQ(tarnvelt::TileCue::SpriteFor(1), "cue-1");
  EXPECT_STREQ(tarnvelt::TileCue::SpriteFor(4), "cue-4");
  EXPECT_STREQ(tarnvelt::TileCue::SpriteFor(5), "cue-1");
}

}  // namespace

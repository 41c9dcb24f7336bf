#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "backends/render/letterbox.hpp"

namespace {

struct Shape {
  const char* name;
  engine::Vec2 window;
};

void PrintTo(const Shape& c, std::ostream* out) { *out << c.name << ": " << c.window.x << " x " << c.window.y; }

class Letterboxing : public ::testing::TestWithParam<Shape> {};

// The whole portrait screen (and so the board on it) is visible, centred and as large as the
// window allows, from tall phones to square-ish tablets and landscape monitors.
TEST_P(Letterboxing, TheWholeScreenFitsCentredAtTheLargestScale) {
  const engine::Vec2 logical{1080.0f, 1920.0f};
  const engine::Vec2 window = GetParam().window;
  const backends::Letterbox box(logical, window, window);
  const engine::Vec2 topLeft = box.ToOutput({0.0f, 0.0f});
  const engine::Vec2 bottomRight = box.ToOutput(logical);
  EXPECT_GE(topLeft.x, -0.01f);
  EXPECT_GE(topLeft.y, -0.01f);
  EXPECT_LE(bottomRight.x, window.x + 0.01f);
  EXPECT_LE(bottomRight.y, window.y + 0.01f);
  // One side touches the window's edges; the bars on the other are equal.
  const bool fillsWidth = std::abs(bottomRight.x - topLeft.x - window.x) < 0.5f;
  const bool fillsHeight = std::abs(bottomRight.y - topLeft.y - window.y) < 0.5f;
  EXPECT_TRUE(fillsWidth || fillsHeight);
  EXPECT_NEAR(topLeft.x, window.x - bottomRight.x, 0.5f);
  EXPECT_NEAR(topLeft.y, window.y - bottomRight.y, 0.5f);
  // And a pointer maps back to where it was drawn.
  const engine::Vec2 back = box.WindowToLogical(box.ToOutput({300.0f, 1700.0f}));
  EXPECT_NEAR(back.x, 300.0f, 0.01f);
  EXPECT_NEAR(back.y, 1700.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, Letterboxing,
                         ::testing::Values(Shape{"Tall9by21", {900, 2100}}, Shape{"Phone9by16", {540, 960}},
                                           Shape{"Tablet3by4", {1536, 2048}}, Shape{"Landscape16by9", {1920, 1080}},
                                           Shape{"Tiny", {180, 240}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <vector>

#include "backends/sdl/opaque_layer.hpp"

namespace {

using backends::OpaqueLayer;

constexpr int kSize = 64;

struct Placed {
  SDL_FRect where;
  Uint8 id;
};

struct CutCase {
  const char* name;
  std::vector<Placed> rects;
  bool once;  // no pixel painted twice: every overlap was cut out
};

class OpaqueLayerCut : public ::testing::TestWithParam<CutCase> {};

// Drawn in turn in one unblended draw, the rectangles kept paint every pixel in the colour of
// the last rectangle added over it, as if each had been drawn whole; what a later one covers
// of a larger earlier one is painted once.
TEST_P(OpaqueLayerCut, PaintsWhatDrawingEachInTurnPaints) {
  std::array<Uint8, kSize * kSize> expected{};
  OpaqueLayer layer;
  for (const Placed& p : GetParam().rects) {
    layer.Add(p.where, {p.id, 0, 0, 255});
    for (int y = static_cast<int>(p.where.y); y < static_cast<int>(p.where.y + p.where.h); ++y) {
      for (int x = static_cast<int>(p.where.x); x < static_cast<int>(p.where.x + p.where.w); ++x) {
        expected[static_cast<std::size_t>(y * kSize + x)] = p.id;
      }
    }
  }
  std::array<Uint8, kSize * kSize> painted{};
  std::array<int, kSize * kSize> times{};
  for (const OpaqueLayer::Rect& r : layer.Rects()) {
    for (int y = static_cast<int>(r.where.y); y < static_cast<int>(r.where.y + r.where.h); ++y) {
      for (int x = static_cast<int>(r.where.x); x < static_cast<int>(r.where.x + r.where.w); ++x) {
        const auto at = static_cast<std::size_t>(y * kSize + x);
        painted[at] = r.color.r;
        ++times[at];
      }
    }
  }
  for (std::size_t at = 0; at < painted.size(); ++at) {
    ASSERT_EQ(painted[at], expected[at]) << "at " << at % kSize << ", " << at / kSize;
    if (GetParam().once) {
      ASSERT_LE(times[at], 1) << "at " << at % kSize << ", " << at / kSize;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueLayerCut,
    ::testing::Values(
        CutCase{"Apart", {{{0, 0, 10, 10}, 1}, {{20, 20, 5, 5}, 2}}, true},
        CutCase{"InsideALargerOne", {{{0, 0, 40, 30}, 1}, {{10, 5, 8, 8}, 2}}, true},
        CutCase{"OverAnEdge", {{{10, 10, 30, 30}, 1}, {{30, 0, 20, 20}, 2}}, true},
        CutCase{"ARowOfTilesOnATray",
                {{{2, 2, 60, 40}, 1}, {{4, 4, 12, 12}, 2}, {{18, 4, 12, 12}, 3}, {{32, 4, 12, 12}, 4},
                 {{6, 2, 8, 2}, 5}, {{4, 20, 40, 10}, 6}},
                true},
        CutCase{"ALargerOneOverASmaller", {{{10, 10, 8, 8}, 1}, {{0, 0, 40, 40}, 2}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

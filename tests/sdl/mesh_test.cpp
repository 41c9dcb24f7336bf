#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "backends/sdl/mesh.hpp"

namespace {

struct OverlapCase {
  const char* name;
  SDL_FRect rect;
  bool overlaps;
};

class MeshOverlaps : public ::testing::TestWithParam<OverlapCase> {};

// What is gathered is known by the bounds of each piece, so that an opaque rectangle drawn
// earlier than it (in a batch of its own) can be told whether it would cover some of it.
TEST_P(MeshOverlaps, TellsWhetherARectangleCoversAPieceGathered) {
  const OverlapCase& c = GetParam();
  backends::Mesh mesh;
  mesh.Quad({0, 0, 8, 8}, {64, 64}, {10.0f, 10.0f, 20.0f, 10.0f}, {255, 255, 255, 255});
  const std::array<SDL_FPoint, 3> triangle{SDL_FPoint{60.0f, 60.0f}, SDL_FPoint{80.0f, 60.0f}, SDL_FPoint{70.0f, 75.0f}};
  mesh.Convex(triangle, backends::Paint::Plain({10, 20, 30, 255}), 0.0f);
  EXPECT_EQ(mesh.Overlaps(c.rect), c.overlaps);
  mesh.Clear();
  EXPECT_FALSE(mesh.Overlaps(c.rect));
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshOverlaps,
                         ::testing::Values(OverlapCase{"Inside", {12.0f, 12.0f, 2.0f, 2.0f}, true},
                                           OverlapCase{"Around", {0.0f, 0.0f, 100.0f, 100.0f}, true},
                                           OverlapCase{"CornerOverlap", {29.0f, 19.0f, 5.0f, 5.0f}, true},
                                           OverlapCase{"TouchingEdge", {30.0f, 10.0f, 5.0f, 10.0f}, false},
                                           OverlapCase{"Apart", {40.0f, 30.0f, 10.0f, 10.0f}, false},
                                           OverlapCase{"ATrianglesBounds", {78.0f, 72.0f, 4.0f, 4.0f}, true},
                                           OverlapCase{"BelowTheTriangle", {60.0f, 76.0f, 30.0f, 4.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

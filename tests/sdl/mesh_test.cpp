#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <string>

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

struct QuadCase {
  const char* name;
  SDL_FRect where;  // of an 8 × 8 picture
  bool whole;       // copied pixel for pixel
};

class MeshQuads : public ::testing::TestWithParam<QuadCase> {};

float Area(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
  return 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Whether one group of six indices (two triangles) covers exactly `rect`.
bool InOneGroup(const backends::Mesh& mesh, const SDL_FRect& rect) {
  const auto& v = mesh.Vertices();
  const auto& i = mesh.Indices();
  for (std::size_t g = 0; g + 6 <= i.size(); g += 6) {
    float area = 0.0f;
    bool inside = true;
    for (std::size_t k = g; k < g + 6; k += 3) {
      const SDL_FPoint a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
      area += Area(a, b, c);
      for (SDL_FPoint p : {a, b, c}) {
        inside = inside && p.x >= rect.x && p.x <= rect.x + rect.w && p.y >= rect.y && p.y <= rect.y + rect.h;
      }
    }
    if (inside && area == rect.w * rect.h) return true;
  }
  return false;
}

float DrawnArea(const backends::Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& i = mesh.Indices();
  float area = 0.0f;
  for (std::size_t k = 0; k + 3 <= i.size(); k += 3) area += Area(v[i[k]].position, v[i[k + 1]].position, v[i[k + 2]].position);
  return area;
}

// A quad's two triangles come in one group of six, which a driver may set up as one
// rectangle, only when the picture is copied pixel for pixel: drawn scaled or off whole
// pixels it would sample differently set up so. The quads after it keep their groups, and
// nothing more is drawn.
TEST_P(MeshQuads, HoldsBothTrianglesOfAQuadInOneGroupOnlyWhenCopiedPixelForPixel) {
  const QuadCase& c = GetParam();
  constexpr SDL_Color kTint{255, 255, 255, 255};
  const SDL_FRect before{0.0f, 0.0f, 8.0f, 8.0f};
  const SDL_FRect after{40.0f, 0.0f, 8.0f, 8.0f};
  backends::Mesh mesh;
  mesh.Quad({0, 0, 8, 8}, {64, 64}, before, kTint);
  mesh.Quad({0, 0, 8, 8}, {64, 64}, c.where, kTint);
  mesh.Quad({0, 0, 8, 8}, {64, 64}, after, kTint);
  EXPECT_TRUE(InOneGroup(mesh, before));
  EXPECT_EQ(InOneGroup(mesh, c.where), c.whole);
  EXPECT_TRUE(InOneGroup(mesh, after));
  EXPECT_FLOAT_EQ(DrawnArea(mesh), 128.0f + c.where.w * c.where.h);

  // After a lone triangle the next quad's triangles fall in two groups anyway.
  mesh.Clear();
  const std::array<SDL_FPoint, 3> triangle{SDL_FPoint{60.0f, 60.0f}, SDL_FPoint{80.0f, 60.0f}, SDL_FPoint{70.0f, 75.0f}};
  mesh.Convex(triangle, backends::Paint::Plain(kTint), 0.0f);
  mesh.Quad({0, 0, 8, 8}, {64, 64}, c.where, kTint);
  EXPECT_FALSE(InOneGroup(mesh, c.where));
  EXPECT_FLOAT_EQ(DrawnArea(mesh), 150.0f + c.where.w * c.where.h);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshQuads,
                         ::testing::Values(QuadCase{"PixelForPixel", {10.0f, 10.0f, 8.0f, 8.0f}, true},
                                           QuadCase{"Scaled", {10.0f, 10.0f, 16.0f, 16.0f}, false},
                                           QuadCase{"Shrunk", {10.0f, 10.0f, 6.0f, 6.0f}, false},
                                           QuadCase{"OffWholePixels", {10.5f, 10.0f, 8.0f, 8.0f}, false},
                                           QuadCase{"Stretched", {10.0f, 10.0f, 8.0f, 9.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

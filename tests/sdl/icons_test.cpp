/*
 * Checks the embedded SVG icons against a table of expected names and colouring. For each entry
 * the SVG text is fetched by name and rasterised to a 64 by 64 surface, whose pixels are counted
 * to tell a nearly empty drawing from a full one and a colourless one from a coloured one. Other
 * tests compare the table with the list of embedded names, and the width-to-height ratio read from
 * the SVG text with that of its raster.
 */
#include "backends/render/icon_files.hpp"
#include "backends/sdl/icon_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct IconCase {
  const char* name;
  // The game colours these by tinting, which only works on a colourless drawing.
  bool tinted;
};

// This table must name the same icons as IconNames(): an icon added to one and not to the other
// fails the size check in IconFilesTest.
constexpr IconCase kIcons[] = {
    {"crown", false},         {"hammer", true},          {"swap", true},
    {"coin", false},          {"pause", true},           {"settings", true},
    {"store", true},          {"sound-on", true},        {"sound-off", true},
    {"music-on", true},       {"music-off", true},       {"vibration-on", true},
    {"vibration-off", true},  {"hand", true},            {"play", true},
    {"home", true},           {"restart", true},         {"close", true},
    {"ad", false},            {"praise-great", false},   {"praise-awesome", false},
    {"praise-superb", false}, {"praise-amazing", false}, {"cue-1", true},
    {"cue-2", true},          {"cue-3", true},           {"cue-4", true},
    {"profile", true},        {"gift", true},            {"star", true},
    {"mail", true},           {"shield", true},          {"colorblind-on", true},
    {"colorblind-off", true}, {"analytics-on", true},     {"analytics-off", true},
};

// Failure messages name the icon rather than dumping its bytes.
void PrintTo(const IconCase& icon, std::ostream* out) { *out << icon.name; }

constexpr int kSize = 64;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The icon rasterised by SDL2_image, as 32-bit RGBA whatever format the loader chose.
Surface Decode(std::string_view svg) {
  // SDL_RWFromConstMem reads the caller's bytes without copying them, so svg must stay alive until
  // the stream is closed.
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  Surface loaded(IMG_LoadSizedSVG_RW(source, kSize, kSize), SDL_FreeSurface);
  // The loader leaves the stream open, so it is closed here before the result is tested, which
  // covers the failure path too.
  SDL_RWclose(source);
  if (!loaded) return Surface(nullptr, SDL_FreeSurface);
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

struct Coverage {
  int visible = 0;   // pixels with any opacity
  int coloured = 0;  // visible pixels whose channels differ, i.e. not white, grey or black
};

Coverage Measure(const SDL_Surface& surface) {
  Coverage coverage;
  for (int y = 0; y < surface.h; ++y) {
    // Rows are stepped by pitch, in bytes, since a surface row may be longer than its w * 4 bytes
    // of pixels.
    const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
    for (int x = 0; x < surface.w; ++x) {
      const Uint8* pixel = row + x * 4;
      // Colour stored under full transparency is not seen, so it must not count as coloured.
      if (pixel[3] == 0) continue;
      ++coverage.visible;
      const auto [low, high] = std::minmax({pixel[0], pixel[1], pixel[2]});
      // A spread of up to 8 still counts as colourless: 200, 203, 198 spreads by 5 and passes as
      // grey, while 200, 180, 198 spreads by 20 and is coloured.
      if (high - low > 8) ++coverage.coloured;
    }
  }
  return coverage;
}

class IconsTest : public testing::TestWithParam<IconCase> {};

TEST_P(IconsTest, DecodesToAVisibleDrawingOfTheRightKind) {
  const IconCase& icon = GetParam();
  const std::string_view svg = backends::IconSvg(icon.name);
  ASSERT_FALSE(svg.empty()) << icon.name << " is not embedded";

  const Surface surface = Decode(svg);
  ASSERT_TRUE(surface) << icon.name << ": " << IMG_GetError();
  ASSERT_EQ(surface->w, kSize);
  ASSERT_EQ(surface->h, kSize);

  const Coverage coverage = Measure(*surface);
  // A bold icon covers a good part of its square; a broken path leaves it nearly empty.
  EXPECT_GT(coverage.visible, kSize * kSize / 8) << icon.name;
  if (icon.tinted) {
    EXPECT_EQ(coverage.coloured, 0) << icon.name << " would not take a tint cleanly";
  } else {
    EXPECT_GT(coverage.coloured, coverage.visible / 2) << icon.name << " should be in colour";
  }
}

INSTANTIATE_TEST_SUITE_P(Embedded, IconsTest, testing::ValuesIn(kIcons),
                         [](const testing::TestParamInfo<IconCase>& info) {
                           std::string name = info.param.name;
                           // GoogleTest names may hold only letters, digits and underscores, so
                           // sound-on runs as sound_on.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(IconFilesTest, ListsEveryEmbeddedIconAndNothingForAnUnknownName) {
  const auto names = backends::IconNames();
  // The table has no repeated names, so an equal count together with each name being found means
  // that the two lists match exactly.
  EXPECT_EQ(names.size(), std::size(kIcons));
  for (const IconCase& icon : kIcons) {
    EXPECT_NE(std::find(names.begin(), names.end(), icon.name), names.end()) << icon.name;
  }
  EXPECT_TRUE(backends::IconSvg("no-such-icon").empty());
  EXPECT_TRUE(backends::IconSvg("").empty());
  EXPECT_TRUE(backends::IconSvg("crown.svg").empty());
}

// Each icon's shape comes from its own width and height, without drawing it, and is the
// one its raster has.
TEST(IconAspectTest, ReadFromEachIconsOwnSizeAsItsRasterHasIt) {
  for (std::string_view name : backends::IconNames()) {
    const std::string_view svg = backends::IconSvg(name);
    const float read = backends::SvgAspect(svg);
    EXPECT_GT(read, 0.0f) << name;
    EXPECT_NEAR(read, backends::RasterAspect(svg), 1e-3f) << name;
  }
}

// Zero is the answer for no readable size. Plain numbers and px are read, as in 96 / 48 = 2 and 10
// / 20 = 0.5; percent, em, a zero width, a viewBox alone, a child's own size and stroke-width,
// which merely ends in width, give 0.
TEST(IconAspectTest, SaysNothingOfASizeItCannotReadPlainly) {
  struct Case {
    const char* svg;
    float aspect;
  };
  const Case cases[] = {
      {R"(<svg width="96" height="48"><path d="M0 0"/></svg>)", 2.0f},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="10px" height="20px" viewBox="0 0 1 1">)", 0.5f},
      {R"(<svg stroke-width="3" height="20">)", 0.0f},
      {R"(<svg width="50%" height="20">)", 0.0f},
      {R"(<svg width="10em" height="20">)", 0.0f},
      {R"(<svg width="0" height="20">)", 0.0f},
      {R"(<svg viewBox="0 0 4 2">)", 0.0f},
      {R"(<svg><rect width="4" height="2"/></svg>)", 0.0f},
      {"", 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(backends::SvgAspect(c.svg), c.aspect) << c.svg;
}

}  // namespace

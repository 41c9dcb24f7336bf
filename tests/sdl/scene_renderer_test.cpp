#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/headless/headless_backend.hpp"
#include "backends/sdl/screenshot.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"

namespace {

namespace fs = std::filesystem;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

constexpr float kEm = 120.0f;

// A white label on a dark screen, its object only a sliver high, centred `below` under the
// screen's bottom edge.
struct EdgeScene {
  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  engine::World world{backend.MakeServices(&prefs)};

  explicit EdgeScene(float below) {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.size = world.ScreenSize();
    canvas.AddComponent<engine::Image>().color = engine::Color::FromRgb(0x1b1f3b);
    engine::GameObject& label = world.CreateObject("Label", &canvas);
    label.size = {800.0f, 4.0f};
    label.position.y = -(world.ScreenSize().y * 0.5f + below) / world.CanvasScale();
    auto& text = label.AddComponent<engine::Text>("HELLO");
    text.fontSize = kEm / world.CanvasScale();
    world.Frame(engine::kTicksPerFrame60);
  }

  Picture Shoot() {
    const fs::path path = fs::temp_directory_path() / ("tarnvelt-edge-" + std::to_string(getpid()) + ".png");
    std::string error;
    EXPECT_TRUE(backends::RenderScreenshot(world, path.string(), error)) << error;
    Picture loaded(IMG_Load(path.c_str()));
    fs::remove(path);
    return loaded ? Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)) : nullptr;
  }
};

// Bright pixels in the picture's bottom `rows` rows.
int BrightAtTheBottom(const SDL_Surface* picture, int rows) {
  int bright = 0;
  for (int y = picture->h - rows; y < picture->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) bright += ((row[x] >> 8) & 0xff) > 0xc0 ? 1 : 0;
  }
  return bright;
}

// A label is drawn by its glyphs' extent, not its object's: one whose centre is just below
// the screen still shows its top, and only one wholly below it is left for later.
TEST(SceneRendererEdge, ALabelStraddlingTheScreensEdgeShowsItsTop) {
  struct Case {
    float below;  // ems
    bool shows;
  };
  for (const Case& c : {Case{0.25f, true}, Case{2.5f, false}}) {
    EdgeScene scene(c.below * kEm);
    Picture picture = scene.Shoot();
    ASSERT_TRUE(picture) << IMG_GetError();
    EXPECT_EQ(BrightAtTheBottom(picture.get(), static_cast<int>(kEm * 0.2f)) > 0, c.shows) << c.below << " em below";
  }
}

}  // namespace

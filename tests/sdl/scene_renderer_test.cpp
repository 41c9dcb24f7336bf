#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "backends/headless/headless_backend.hpp"
#include "backends/render/draw_list.hpp"
#include "backends/render/letterbox.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "backends/sdl/screenshot.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "sdl/font_copies.hpp"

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

// A panel that may open at any moment, with a pop, over a dark screen: a white label on it.
struct PanelScene {
  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  engine::World world{backend.MakeServices(&prefs)};
  engine::GameObject* panel = nullptr;

  PanelScene() {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.size = world.ScreenSize();
    canvas.AddComponent<engine::Image>().color = engine::Color::FromRgb(0x1b1f3b);
    panel = &world.CreateObject("Panel", &canvas);
    panel->size = world.ScreenSize();
    panel->mayShow = true;
    auto& animator = panel->AddComponent<engine::Animator>();
    animator.clips.push_back({"Open", 0.35, engine::Animator::Visual::Pop, false, ""});
    animator.defaultClip = "Open";
    panel->SetActive(false);
    engine::GameObject& label = world.CreateObject("Title", panel);
    label.size = {900.0f, 200.0f};
    label.AddComponent<engine::Text>("Paused for a while").fontSize = 96.0f / world.CanvasScale();
    world.Frame(engine::kTicksPerFrame60);
  }
};

// Bright pixels anywhere in the picture.
int Bright(const SDL_Surface* picture) {
  return BrightAtTheBottom(picture, picture->h);
}

// On the software renderer the labels of a panel that may open are made on the worker while
// it is hidden, at the sizes its pop starts at: the frame it opens in, the heaviest, renders
// none on the drawing thread, which would need faces of its own for them (without the font
// files it can open none, and the label would not show).
TEST(SceneRendererPanel, APanelsLabelsAreMadeAheadAtTheSizesItsPopStartsAt) {
  tarnvelt::test::FontCopies fonts;
  ASSERT_TRUE(fonts.Files()) << fonts.Error();
  Picture target(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  ASSERT_TRUE(renderer) << SDL_GetError();
  {
    std::string error;
    std::unique_ptr<backends::SceneRenderer> scene =
        backends::SceneRenderer::Create(renderer, *fonts.Files(), error, target.get());
    ASSERT_TRUE(scene) << error;
    PanelScene panel;
    const engine::Vec2 pixels{static_cast<float>(target->w), static_cast<float>(target->h)};
    const backends::Letterbox box(panel.world.ScreenSize(), pixels, pixels);
    backends::DrawList list;
    // The worker's frames, with time between them to make what is asked.
    for (int frame = 0; frame < 10; ++frame) {
      list.Build(panel.world);
      scene->Draw(list, box);
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_EQ(Bright(target.get()), 0);

    fonts.TakeAway();
    panel.panel->SetActive(true);
    panel.world.Frame(engine::kTicksPerFrame60);
    list.Build(panel.world);
    const auto title = std::find_if(list.Items().begin(), list.Items().end(),
                                    [](const backends::DrawItem& item) { return item.kind == backends::DrawItem::Kind::Text; });
    ASSERT_NE(title, list.Items().end());
    ASSERT_GT(title->pop, 0.0f);
    ASSERT_LT(title->pop, 0.5f) << "not the frame a pop starts with";
    scene->Draw(list, box);
    SDL_RenderFlush(renderer);
    EXPECT_GT(Bright(target.get()), 0) << "the label was not made ahead";
  }
  SDL_DestroyRenderer(renderer);
}

}  // namespace

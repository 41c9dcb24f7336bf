#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "backends/headless/headless_backend.hpp"
#include "backends/sdl/desktop_window.hpp"
#include "backends/sdl/font_files.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"

namespace {

using backends::DesktopWindow;

// A window on SDL's dummy video driver: real window, software renderer, no display.
class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    auto fonts = backends::LocateFonts(error);
    ASSERT_TRUE(fonts) << error;
    window = DesktopWindow::Open({1080.0f, 1920.0f}, *fonts, error);
    ASSERT_TRUE(window) << error;
    engine::Services services = backend.MakeServices(&prefs);
    services.presenter = window.get();
    world = std::make_unique<engine::World>(services);
    engine::GameObject& canvas = world->CreateObject("Canvas");
    canvas.size = {1080.0f, 1920.0f};
    canvas.AddComponent<engine::Image>().color = engine::Color::FromRgb(0x1b1f3b);
    label = &world->CreateObject("Label", &canvas).AddComponent<engine::Text>("8");
  }
  void TearDown() override {
    world.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world->Frame(engine::kTicksPerFrame60);
  }

  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<engine::World> world;
  engine::Text* label = nullptr;
};

TEST_F(DesktopWindowTest, DrawsOnlyFramesThatShowSomethingNew) {
  Step(1);
  EXPECT_EQ(window->PresentedFrames(), 1);
  Step(120);  // long enough to go idle
  EXPECT_EQ(window->PresentedFrames(), 1);

  // A change the game makes on its own while idle shows within a few frames, and once.
  label->SetText("16");
  Step(DesktopWindow::kIdleLookEvery);
  EXPECT_EQ(window->PresentedFrames(), 2);
  Step(60);
  EXPECT_EQ(window->PresentedFrames(), 2);

  // Input is looked at in its own frame.
  Step(120);
  world->Input().Queue(engine::Pointer::EventKind::Down, {10.0f, 10.0f});
  label->SetText("32");
  Step(1);
  EXPECT_EQ(window->PresentedFrames(), 3);

  window->Invalidate();  // exposed: drawn again though unchanged
  Step(1);
  EXPECT_EQ(window->PresentedFrames(), 4);

  window->drawEveryFrame = true;
  Step(10);
  EXPECT_EQ(window->PresentedFrames(), 14);
}

// The window cannot be made so small that the board stops being usable; a wide window keeps
// the portrait screen whole and centred.
TEST_F(DesktopWindowTest, KeepsAUsableSizeAndCentresTheScreenInAWideWindow) {
  SDL_Window* sdlWindow = nullptr;
  for (Uint32 id = 1; id < 16 && !sdlWindow; ++id) sdlWindow = SDL_GetWindowFromID(id);
  ASSERT_NE(sdlWindow, nullptr);
  int w = 0;
  int h = 0;
  SDL_GetWindowMinimumSize(sdlWindow, &w, &h);
  EXPECT_EQ(w, DesktopWindow::kMinimumWidth);
  EXPECT_EQ(h, DesktopWindow::kMinimumHeight);
  SDL_SetWindowSize(sdlWindow, 200, 300);
  SDL_GetWindowSize(sdlWindow, &w, &h);
  EXPECT_GE(w, 360);
  EXPECT_GE(h, 640);

  SDL_SetWindowSize(sdlWindow, 1600, 900);
  window->Invalidate();
  Step(1);
  const backends::Letterbox& box = window->CurrentLetterbox();
  const float column = box.Logical().x * box.Scale();
  EXPECT_NEAR(box.Offset().x, (box.Output().x - column) / 2.0f, 1.0f);
  EXPECT_NEAR(box.Logical().y * box.Scale(), box.Output().y, 1.0f);
}

}  // namespace

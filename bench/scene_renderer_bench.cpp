#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/render/draw_list.hpp"
#include "backends/render/letterbox.hpp"
#include "backends/sdl/font_files.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "support/game_harness.hpp"

namespace {

using tarnvelt::test::GameHarness;

// A drawn frame of the settled game screen on SDL's software renderer, at the window's own
// size, its caches warm: what the desktop game pays per frame for drawing alone (under
// callgrind, in instructions: --toggle-collect='backends::SceneRenderer::Draw(*', less the
// first, cold call).
void BM_DrawTheGameScreenInSoftware(benchmark::State& state) {
  GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.EnterGame();
  game.Step(60);
  std::string error;
  const std::optional<backends::FontFiles> fonts = backends::LocateFonts(error);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<backends::SceneRenderer> scene =
      fonts && renderer ? backends::SceneRenderer::Create(renderer, *fonts, error, surface) : nullptr;
  if (!scene) {
    state.SkipWithError(error.empty() ? SDL_GetError() : error.c_str());
  } else {
    backends::DrawList list;
    list.Build(game.World());
    const engine::Vec2 pixels{540.0f, 960.0f};
    const backends::Letterbox box(game.World().ScreenSize(), pixels, pixels);
    scene->Draw(list, box);  // the labels and icons made
    for (auto _ : state) {
      scene->Draw(list, box);
      SDL_RenderFlush(renderer);
    }
  }
  scene.reset();  // its textures go before the renderer
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DrawTheGameScreenInSoftware);

}  // namespace

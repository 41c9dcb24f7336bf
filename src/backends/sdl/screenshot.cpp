#include "backends/sdl/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "backends/render/draw_list.hpp"
#include "backends/sdl/font_files.hpp"
#include "backends/render/letterbox.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "engine/world.hpp"

namespace backends {

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDestroy {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// The PNG writer, loaded once for the whole run.
bool PngReady(std::string& error) {
  static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!ready) error = std::string("the PNG writer could not start: ") + IMG_GetError();
  return ready;
}

}  // namespace

void KeepOffDisplayAndSound() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool RenderScreenshot(const engine::World& world, const std::string& path, std::string& error, engine::Vec2 size) {
  const engine::Vec2 logical = world.ScreenSize();
  if (size.x < 1.0f || size.y < 1.0f) size = logical;
  std::optional<FontFiles> fonts = LocateFonts(error);
  if (!fonts || !PngReady(error)) return false;

  std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = std::string("no image of that size: ") + SDL_GetError();
    return false;
  }
  std::unique_ptr<SDL_Renderer, RendererDestroy> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    error = std::string("no software renderer: ") + SDL_GetError();
    return false;
  }
  {
    // Its textures go before the renderer does.
    std::unique_ptr<SceneRenderer> scene = SceneRenderer::Create(renderer.get(), *fonts, error);
    if (!scene) return false;
    DrawList list;
    list.Build(world);
    const engine::Vec2 pixels{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    scene->Draw(list, Letterbox(logical, pixels, pixels));
    SDL_RenderFlush(renderer.get());
  }
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    error = "could not write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace backends

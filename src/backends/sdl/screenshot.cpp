/*
 * Renders one frame of a world into an SDL surface in main memory and writes it to a path as a
 * PNG, with no window involved. The fonts and the PNG writer are obtained first, then a software
 * renderer draws the scene onto the surface. The surface is encoded into a string through a custom
 * SDL stream, and that string goes to the file in one call. A step that fails returns false, and
 * the path is not touched before encoding has succeeded.
 */
#include "backends/sdl/screenshot.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "backends/render/draw_list.hpp"
#include "backends/sdl/font_files.hpp"
#include "backends/sdl/image_library.hpp"
#include "backends/render/letterbox.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "backends/sdl/whole_file_writer.hpp"
#include "engine/world.hpp"

namespace backends {

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDestroy {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

std::string& Bytes(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }

// An output stream of SDL's that appends to a string: the PNG is made in memory first, so that
// the file is written whole, and only after everything has been checked.
SDL_RWops* StringOutput(std::string& bytes) {
  SDL_RWops* output = SDL_AllocRW();
  if (!output) return nullptr;
  output->hidden.unknown.data1 = &bytes;
  output->size = [](SDL_RWops* rw) -> Sint64 { return static_cast<Sint64>(Bytes(rw).size()); };
  output->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    // Offset 0 from the current position or the end gives the length so far, which lets SDL_RWtell
    // work: after 8 bytes it answers 8. Anything else returns -1.
    const auto end = static_cast<Sint64>(Bytes(rw).size());
    // Appending only: the one position there is is the end.
    return offset == 0 && whence != RW_SEEK_SET ? end : SDL_SetError("a PNG in memory cannot seek");
  };
  output->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  output->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
    Bytes(rw).append(static_cast<const char*>(data), size * count);
    // SDL expects the number of objects, not bytes: size 4 and count 2 append 8 bytes and return
    // 2.
    return count;
  };
  output->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  return output;
}

// The PNG writer, loaded once for the whole run.
const ImageLibrary* PngWriter(std::string& error) {
  // A failure is kept as well: later calls return nullptr again without another try.
  static const ImageLibrary* const writer = [] {
    const ImageLibrary* images = OpenImageLibrary();
    return images && (images->init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0 ? images : nullptr;
  }();
  if (!writer) error = std::string("the PNG writer could not start: ") + SDL_GetError();
  return writer;
}

}  // namespace

void KeepOffDisplayAndSound() {
  // The 1 replaces a value already in the environment. SDL reads these when it starts video and
  // audio, so the call must come before that.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool RenderScreenshot(const engine::World& world, const std::string& path, std::string& error, engine::Vec2 size) {
  const engine::Vec2 logical = world.ScreenSize();
  // One side below 1 discards both: 0 by 600 gives the world's own size.
  if (size.x < 1.0f || size.y < 1.0f) size = logical;
  std::optional<FontFiles> fonts = LocateFonts(error);
  // Without fonts the writer is not asked for, so the error from LocateFonts stands.
  const ImageLibrary* writer = fonts ? PngWriter(error) : nullptr;
  if (!writer) return false;

  std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = std::string("no image of that size: ") + SDL_GetError();
    return false;
  }
  // Declared after the surface it draws on, so it is destroyed first.
  std::unique_ptr<SDL_Renderer, RendererDestroy> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    error = std::string("no software renderer: ") + SDL_GetError();
    return false;
  }
  {
    // Its textures go before the renderer does.
    std::unique_ptr<SceneRenderer> scene = SceneRenderer::Create(renderer.get(), *fonts, error, surface.get());
    if (!scene) return false;
    DrawList list;
    list.Build(world);
    // Taken from the surface because its sides were rounded: a width of 639.5 became 640.
    const engine::Vec2 pixels{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    scene->Draw(list, Letterbox(logical, pixels, pixels));
    // SDL may queue drawing commands; the pixels must be in the surface before it is encoded.
    SDL_RenderFlush(renderer.get());
  }
  std::string png;
  SDL_RWops* output = StringOutput(png);
  // The 1 makes the writer close the stream, which frees it, while the bytes stay in the string.
  if (!output || writer->savePng(surface.get(), output, 1) != 0) {
    error = "could not make the PNG for " + path + ": " + SDL_GetError();
    return false;
  }
  return WriteWholeFile(path, png, error);
}

}  // namespace backends

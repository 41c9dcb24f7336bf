/*
 * Loads SDL2_image at run time and looks up the two functions needed, so that the library is
 * opened on first use.
 */
#include "backends/sdl/image_library.hpp"

#include <optional>

namespace backends {

namespace {

constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

template <class Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  return function != nullptr;
}

std::optional<ImageLibrary> Load() {
  // Never unloaded: the surfaces it makes live as long as the run.
  void* library = SDL_LoadObject(kLibrary);
  if (!library) return std::nullopt;
  ImageLibrary functions;
  // Both functions or nothing: callers never see a half-filled table.
  if (!Find(library, "IMG_Init", functions.init) || !Find(library, "IMG_SavePNG_RW", functions.savePng)) {
    return std::nullopt;
  }
  return functions;
}

}  // namespace

const ImageLibrary* OpenImageLibrary() {
  // Load runs on the first call and its result is kept, a failure included. The error is set anew
  // on each failing call.
  static const std::optional<ImageLibrary> library = Load();
  if (!library) SDL_SetError("%s could not be opened (install the Debian package libsdl2-image-2.0-0)", kLibrary);
  return library ? &*library : nullptr;
}

}  // namespace backends

#pragma once

#include <SDL.h>
#include <SDL_image.h>

namespace backends {

// SDL2_image's shared library, opened the first time a screenshot is written: it brings six
// image codec libraries with it that the game never uses. The icons need only its SVG loader,
// which is linked into the game on its own (it needs nothing but SDL).
struct ImageLibrary {
  decltype(&IMG_Init) init = nullptr;
  decltype(&IMG_SavePNG_RW) savePng = nullptr;
};

// The library, opened once for the whole run; nullptr, with SDL's error set, when it cannot be.
const ImageLibrary* OpenImageLibrary();

}  // namespace backends

#pragma once

#include <SDL.h>
#include <SDL_image.h>

namespace backends {

// SDL2_image, opened the first time an icon is rasterised or a screenshot written rather than
// at start-up: the first frame (the loading cover) needs no icon, and the library brings six
// image codec libraries with it that the game never uses.
struct ImageLibrary {
  decltype(&IMG_Init) init = nullptr;
  decltype(&IMG_LoadSVG_RW) loadSvg = nullptr;
  decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
  decltype(&IMG_SavePNG_RW) savePng = nullptr;
};

// The library, opened once for the whole run; nullptr, with SDL's error set, when it cannot be.
const ImageLibrary* OpenImageLibrary();

}  // namespace backends

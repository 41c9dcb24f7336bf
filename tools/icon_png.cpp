// Renders an SVG into a square PNG of a given size with the game's own SVG rasterizer, for the
// desktop's icon theme: icon_png IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "backends/sdl/icon_cache.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: icon_png IN.svg SIZE OUT.png\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::ostringstream svg;
  svg << file.rdbuf();
  const int size = std::atoi(argv[2]);
  if (!file || size <= 0) {
    std::cerr << "icon_png: cannot read " << argv[1] << " or size " << argv[2] << '\n';
    return 1;
  }
  SDL_Surface* picture = backends::RasterizeSvg(svg.str(), size);
  if (!picture || picture->w != size || picture->h != size) {
    std::cerr << "icon_png: " << argv[1] << " did not render at " << size << " × " << size << ": " << IMG_GetError()
              << '\n';
    return 1;
  }
  const bool saved = IMG_SavePNG(picture, argv[3]) == 0;
  if (!saved) std::cerr << "icon_png: cannot write " << argv[3] << ": " << IMG_GetError() << '\n';
  SDL_FreeSurface(picture);
  return saved ? 0 : 1;
}

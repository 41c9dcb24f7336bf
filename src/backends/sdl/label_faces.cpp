#include "backends/sdl/label_faces.hpp"

#include <algorithm>
#include <cstring>

namespace backends {

namespace {

constexpr int kOpeningSize = 32;

}  // namespace

int FittedSize(int pixelSize, int width, float room) {
  if (static_cast<float>(width) <= room || room < 1.0f) return pixelSize;
  const int fitted = static_cast<int>(static_cast<float>(pixelSize) * room / static_cast<float>(width));
  return fitted < 2 ? 0 : fitted;
}

std::unique_ptr<LabelFaces> LabelFaces::Open(const FontFiles& fonts, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("the font library could not start: ") + TTF_GetError();
    return nullptr;
  }
  // The size is set per label; this one only opens the faces.
  TTF_Font* regular = TTF_OpenFont(fonts.regular.c_str(), kOpeningSize);
  TTF_Font* bold = regular ? TTF_OpenFont(fonts.bold.c_str(), kOpeningSize) : nullptr;
  if (!bold) {
    error = "font " + (regular ? fonts.bold : fonts.regular) + " could not be opened: " + TTF_GetError();
    if (regular) TTF_CloseFont(regular);
    return nullptr;
  }
  return std::unique_ptr<LabelFaces>(new LabelFaces(regular, bold));
}

LabelFaces::LabelFaces(TTF_Font* regular, TTF_Font* bold) : regular_{regular, kOpeningSize}, bold_{bold, kOpeningSize} {}

LabelFaces::~LabelFaces() {
  TTF_CloseFont(regular_.font);
  TTF_CloseFont(bold_.font);
}

// The face set to the size, or nullptr; set only when its size differs, so that labels of one
// size in a row share the face's rendered glyphs.
TTF_Font* LabelFaces::Sized(bool bold, int pixelSize) {
  Face& face = bold ? bold_ : regular_;
  if (face.pixelSize != pixelSize) {
    face.pixelSize = 0;  // unknown until set
    if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
    face.pixelSize = pixelSize;
  }
  return face.font;
}

LabelRaster LabelFaces::Render(const LabelKeyView& key) {
  LabelRaster raster;
  TTF_Font* font = Sized(key.bold, key.pixelSize);
  if (!font) return raster;
  const SDL_Color color{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8),
                        static_cast<Uint8>(key.rgb), 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::string(key.text).c_str(), color);
  if (!surface) return raster;
  raster.width = surface->w;
  raster.height = surface->h;
  raster.ink = Ink(surface);
  raster.inked.reset(Cut(surface, raster.ink));
  SDL_FreeSurface(surface);
  return raster;
}

// The smallest rectangle holding every pixel that is not fully clear (all of it for a format
// other than ARGB8888); empty when none is.
SDL_Rect LabelFaces::Ink(const SDL_Surface* surface) {
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return {0, 0, surface->w, surface->h};
  int left = surface->w;
  int right = -1;
  int top = surface->h;
  int bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// `rect` of the surface as a surface of its own, or nullptr when it is empty.
SDL_Surface* LabelFaces::Cut(SDL_Surface* surface, const SDL_Rect& rect) {
  if (rect.w <= 0 || rect.h <= 0) return nullptr;
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, surface->format->format);
  if (!part) return nullptr;
  const int bytes = surface->format->BytesPerPixel;
  for (int y = 0; y < rect.h; ++y) {
    std::memcpy(static_cast<Uint8*>(part->pixels) + y * part->pitch,
                static_cast<const Uint8*>(surface->pixels) + (rect.y + y) * surface->pitch + rect.x * bytes,
                static_cast<std::size_t>(rect.w * bytes));
  }
  return part;
}

}  // namespace backends

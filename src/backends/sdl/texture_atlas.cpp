#include "backends/sdl/texture_atlas.hpp"

#include <algorithm>
#include <bit>

namespace backends {

namespace {

constexpr int kWhiteSize = 4;  // the white square in every page's corner
// Each picture is uploaded inside a clear border of one pixel, so that filtering at its edge
// never picks up a neighbour.
constexpr int kBorder = 1;
// The room kept open ahead: the pause panel's pop stores more than a page of pictures (the
// masks of each step's corners among them) in frames that have none to spare.
constexpr long kRoomAhead = 3L * TextureAtlas::kPageSize * TextureAtlas::kPageSize / 2;

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// The surface's pixels inside a clear border into `cell` of the texture (the border's size).
bool UploadBordered(SDL_Texture* texture, const SDL_Rect& cell, SDL_Surface* surface) {
  std::unique_ptr<SDL_Surface, SurfaceFree> padded(
      SDL_CreateRGBSurfaceWithFormat(0, cell.w, cell.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!padded) return false;
  auto* inner = static_cast<Uint8*>(padded->pixels) + kBorder * padded->pitch + kBorder * 4;
  return SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                           SDL_PIXELFORMAT_ARGB8888, inner, padded->pitch) == 0 &&
         SDL_UpdateTexture(texture, &cell, padded->pixels, padded->pitch) == 0;
}

}  // namespace

TextureAtlas::~TextureAtlas() {
  for (Page& page : pages_) SDL_DestroyTexture(page.texture);
}

Piece TextureAtlas::Store(SDL_Surface* surface, bool lasting) {
  if (!surface) return {};
  if (shared_ && lasting) {
    if (Piece piece = Place(surface)) return piece;
  }
  if (shared_) return OwnPage(surface);
  Piece piece;
  piece.rect = {0, 0, surface->w, surface->h};
  piece.size = {surface->w, surface->h};
  auto own = std::make_unique<Own>();
  own->runs = PixelRuns::OfOneColour(surface);
  if (own->runs.Height() == 0) {
    own->texture = OwnTexture(surface);
    if (!own->texture) return {};
    own->runs = PixelRuns::Of(own->texture);
  }
  piece.texture = own->texture;
  if (own->runs.Height() > 0) {
    piece.runs = &own->runs;
    own_.emplace(piece.runs, std::move(own));
  }
  return piece;
}

SDL_Texture* TextureAtlas::TextureOf(const Piece& piece) {
  if (piece.texture || !piece.runs) return piece.texture;
  const auto it = own_.find(piece.runs);
  if (it == own_.end()) return nullptr;
  Own& own = *it->second;
  if (!own.texture) {
    const std::unique_ptr<SDL_Surface, SurfaceFree> surface(own.runs.Surface());
    if (surface) own.texture = OwnTexture(surface.get());
  }
  return own.texture;
}

bool TextureAtlas::KeepPaged(const Piece& own, const Piece& paged) {
  const bool kept = paged.page >= 0;
  Release(kept ? own : paged);
  return kept;
}

void TextureAtlas::Release(const Piece& piece) {
  if (!piece) return;
  if (piece.page < 0) {
    const auto own = own_.find(piece.runs);
    if (own == own_.end()) {
      SDL_DestroyTexture(piece.texture);
      return;
    }
    if (own->second->texture) SDL_DestroyTexture(own->second->texture);
    own_.erase(own);
    return;
  }
  Page& page = pages_[static_cast<std::size_t>(piece.page)];
  if (--page.live == 0) {
    page.shelves.clear();
    page.top = kWhiteSize;
  }
}

// A streaming texture in the picture's own format when runs can be made of it, so that they
// read its pixels where the renderer keeps them.
SDL_Texture* TextureAtlas::OwnTexture(SDL_Surface* surface) const {
  const Uint32 format = surface->format->format;
  SDL_Texture* texture = nullptr;
  if (PixelRuns::Drawable(format)) {
    texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  } else {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
  }
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

Piece TextureAtlas::OwnPage(SDL_Surface* surface) const {
  const SDL_Rect cell{0, 0, surface->w + 2 * kBorder, surface->h + 2 * kBorder};
  const SDL_Point size{static_cast<int>(std::bit_ceil(static_cast<unsigned>(cell.w))),
                       static_cast<int>(std::bit_ceil(static_cast<unsigned>(cell.h)))};
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size.x, size.y);
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  if (!UploadBordered(texture, cell, surface)) {
    SDL_DestroyTexture(texture);
    return {};
  }
  return {texture, {kBorder, kBorder, surface->w, surface->h}, size, -1};
}

SDL_Texture* TextureAtlas::White() {
  if (!shared_ || (pages_.empty() && !OpenPage())) return nullptr;
  return pages_.front().texture;
}

bool TextureAtlas::OpenAhead() {
  if (!shared_ || pages_.empty()) return false;
  long room = 0;
  for (const Page& page : pages_) room += Room(page);
  if (room >= kRoomAhead) return false;
  return OpenPage();
}

long TextureAtlas::Room(const Page& page) {
  long room = static_cast<long>(kPageSize - page.top) * kPageSize;
  for (const Shelf& shelf : page.shelves) room += static_cast<long>(kPageSize - shelf.x) * shelf.height;
  return room;
}

Piece TextureAtlas::Place(SDL_Surface* surface) {
  const int w = surface->w + 2 * kBorder;
  const int h = surface->h + 2 * kBorder;
  if (w > kPageSize || h > kPageSize - kWhiteSize) return {};
  SDL_Rect cell{};
  std::size_t index = 0;
  while (index < pages_.size() && !Fit(pages_[index], w, h, cell)) ++index;
  if (index == pages_.size() && (!OpenPage() || !Fit(pages_[index], w, h, cell))) return {};
  if (!UploadBordered(pages_[index].texture, cell, surface)) return {};
  Page& page = pages_[index];
  ++page.live;
  return {page.texture, {cell.x + kBorder, cell.y + kBorder, surface->w, surface->h}, {kPageSize, kPageSize},
          static_cast<int>(index)};
}

// A cell of w × h on the least high of the shelves it fits on, or on a new shelf below them:
// labels and icons come in many heights, mixed, and a shelf given up for each taller one
// soon fills the page with rows mostly empty.
bool TextureAtlas::Fit(Page& page, int w, int h, SDL_Rect& cell) const {
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    if (shelf.height >= h && shelf.x + w <= kPageSize && (!best || shelf.height < best->height)) best = &shelf;
  }
  if (!best) {
    if (page.top + h > kPageSize) return false;
    best = &page.shelves.emplace_back(Shelf{page.top, h, 0});
    page.top += h;
  }
  cell = {best->x, best->y, w, h};
  best->x += w;
  return true;
}

bool TextureAtlas::OpenPage() {
  if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  const std::vector<Uint32> white(kWhiteSize * kWhiteSize, 0xffffffffu);
  const SDL_Rect corner{0, 0, kWhiteSize, kWhiteSize};
  if (SDL_UpdateTexture(texture, &corner, white.data(), kWhiteSize * 4) != 0) {
    SDL_DestroyTexture(texture);
    return false;
  }
  pages_.push_back({texture, 0, {}, kWhiteSize});
  return true;
}

}  // namespace backends

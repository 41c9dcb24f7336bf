/*
 * Turns an icon's name and a box into a tinted raster in the texture atlas. The name leads to the
 * SVG and its aspect, these to a fitted size and a rounded raster width, and width and tint pick
 * the raster; a missing one comes from the worker or is rasterised on the spot. Where the atlas
 * has shared pages, the pixels are kept until Promote moves them into one, and waiting_ counts the
 * rasters still holding theirs. EndFrame advances the frame number that rasters are stamped with
 * and that decides when they are released.
 */
#include "backends/sdl/icon_cache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "backends/render/icon_files.hpp"
#include "engine/log.hpp"

namespace backends {

namespace {

// Small icons (the pips on every tile) exactly as wide as drawn, so that they are copied
// without scaling; larger ones up to an eighth of the width above it: steps of 8 px, coarser
// for large.
constexpr int kExactUpTo = 48;

int RasterWidth(float width) {
  const int wanted = std::max(1, static_cast<int>(std::ceil(width)));
  if (wanted <= kExactUpTo) return wanted;
  // An eighth of the power of two at or below the width, but at least 8: 100 has step 8 and
  // becomes 104, 300 has step 32 and becomes 320.
  const int step = std::max(8, static_cast<int>(std::bit_floor(static_cast<unsigned>(wanted))) / 8);
  return (wanted + step - 1) / step * step;
}

// Multiplies the colour of every pixel by the tint, as the renderer's colour modulation would.
void Tint(SDL_Surface*& surface, std::uint32_t rgb) {
  // The loop below needs one 32-bit word per pixel in a known channel order. The old surface is
  // freed even if converting fails; the caller's pointer is then null.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  surface = argb;
  if (!surface || SDL_LockSurface(surface) != 0) return;
  const Uint32 r = (rgb >> 16) & 0xff;
  const Uint32 g = (rgb >> 8) & 0xff;
  const Uint32 b = rgb & 0xff;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = row[x];
      // Alpha stays as it is. A channel of 200 under a tint of 128 becomes 200 * 128 / 255 = 100;
      // no result exceeds 255, so none spills into the next channel.
      row[x] = (p & 0xff000000u) | (((p >> 16 & 0xff) * r / 255) << 16) | (((p >> 8 & 0xff) * g / 255) << 8) |
               ((p & 0xff) * b / 255);
    }
  }
  SDL_UnlockSurface(surface);
}

// The attribute `name` of the tag `tag` as a length in pixels ("128" or "128px"), or 0.
float PixelAttribute(std::string_view tag, std::string_view name) {
  // The leading space keeps "width" from matching the end of "stroke-width".
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t begin = tag.find(key);
  const std::size_t end = begin == std::string_view::npos ? begin : tag.find('"', begin + key.size());
  if (end == std::string_view::npos) return 0.0f;
  const std::string value(tag.substr(begin + key.size(), end - begin - key.size()));
  char* rest = nullptr;
  const float length = std::strtof(value.c_str(), &rest);
  const std::string_view unit(rest);
  // Other units, such as "100%" or "10mm", give 0, which sends Find to RasterAspect instead.
  return length > 0.0f && rest != value.c_str() && (unit.empty() || unit == "px") ? length : 0.0f;
}

}  // namespace

float RasterAspect(std::string_view svg) {
  SDL_Surface* natural = RasterizeSvg(svg, 0);
  if (!natural) return 0.0f;
  const float aspect = natural->h > 0 ? static_cast<float>(natural->w) / static_cast<float>(natural->h) : 0.0f;
  SDL_FreeSurface(natural);
  return aspect;
}

float SvgAspect(std::string_view svg) {
  const std::size_t open = svg.find("<svg");
  const std::size_t close = open == std::string_view::npos ? open : svg.find('>', open);
  if (close == std::string_view::npos) return 0.0f;
  // Just the root's opening tag, so that sizes on elements inside the drawing are not taken for
  // its own.
  const std::string_view tag = svg.substr(open, close - open);
  const float width = PixelAttribute(tag, "width");
  const float height = PixelAttribute(tag, "height");
  return width > 0.0f && height > 0.0f ? width / height : 0.0f;
}

SDL_Surface* RasterizeSvg(std::string_view svg, int width) {
  // SDL reads the text in place without copying it, so `svg` has to stay valid until the source is
  // closed.
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!source) return nullptr;
  // A height of 0 lets SDL_image derive it from the width, keeping the aspect.
  SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(source, width, 0) : IMG_LoadSVG_RW(source);
  SDL_RWclose(source);
  return surface;
}

// Hands the pieces back to the atlas, which therefore has to outlive the cache.
IconCache::~IconCache() {
  for (auto& [name, icon] : icons_) {
    for (Raster& raster : icon.rasters) atlas_.Release(raster.piece);
  }
}

IconCache::Icon& IconCache::Find(std::string_view name) {
  auto it = icons_.find(name);
  if (it != icons_.end()) return it->second;
  Icon icon;
  icon.svg = IconSvg(name);
  // Read from the drawing's own size where it says it: rasterising it whole only for that
  // would hold up the frame that first shows the icon.
  icon.aspect = SvgAspect(icon.svg);
  if (icon.aspect <= 0.0f && !icon.svg.empty()) icon.aspect = RasterAspect(icon.svg);
  if (icon.aspect <= 0.0f) engine::Log::Warning("icon '" + std::string(name) + "' is missing or unreadable");
  // Failures are stored too, with aspect 0, so a bad icon is searched for and warned about once.
  // References into the map stay valid when later icons are added.
  return icons_.emplace(std::string(name), std::move(icon)).first->second;
}

int IconCache::Fitted(const Icon& icon, engine::Vec2 box, Fit& fit) {
  if (icon.aspect <= 0.0f || box.x < 1.0f || box.y < 1.0f) return 0;
  // The tighter side decides: with aspect 2, a box of 100 x 40 gives a width of min(100, 80) = 80
  // and a height of 40.
  fit.size.x = std::min(box.x, box.y * icon.aspect);
  fit.size.y = fit.size.x / icon.aspect;
  return RasterWidth(fit.size.x);
}

std::vector<IconCache::Raster>::iterator IconCache::Made(Icon& icon, int width, std::uint32_t rgb) {
  return std::find_if(icon.rasters.begin(), icon.rasters.end(),
                      [&](const Raster& r) { return r.width == width && r.rgb == rgb; });
}

std::vector<IconCache::Raster>::iterator IconCache::Keep(Icon& icon, int width, std::uint32_t rgb, Surface surface) {
  const Piece piece = surface ? atlas_.Store(surface.get(), false) : Piece{};
  if (!piece) return icon.rasters.end();
  // With shared pages the pixels are kept for Promote, and waiting_ has to rise with each raster
  // that holds some.
  if (atlas_.Shared()) {
    ++waiting_;
  } else {
    surface.reset();  // no pages to move into
  }
  return icon.rasters.insert(icon.rasters.end(), Raster{width, rgb, piece, frame_, std::move(surface)});
}

IconCache::Fit IconCache::Get(std::string_view name, engine::Vec2 box, std::uint32_t rgb) {
  Icon& icon = Find(name);
  Fit fit;
  const int width = Fitted(icon, box, fit);
  if (width == 0) return fit;
  auto raster = Made(icon, width, rgb);
  if (raster == icon.rasters.end()) {
    // The worker's, if it has it ready; one it is rasterising is not waited for.
    std::optional<Surface> ready = worker_ ? worker_->TakeIcon({std::string(name), width, rgb}) : std::nullopt;
    raster = Keep(icon, width, rgb, ready ? std::move(*ready) : Surface(RasterizeIcon(icon.svg, width, rgb)));
    // The caller still gets the fitted size, with an empty piece. Nothing is stored, so a later
    // call tries again.
    if (raster == icon.rasters.end()) return fit;
  }
  raster->lastUsed = frame_;
  fit.piece = raster->piece;
  // Up to this width the raster is the fitted width rounded up to a whole pixel (23.4 gives 24),
  // so drawing it at its own size avoids scaling.
  if (width <= kExactUpTo) fit.exact = {static_cast<float>(fit.piece.rect.w), static_cast<float>(fit.piece.rect.h)};
  return fit;
}

void IconCache::Ahead(std::string_view name, engine::Vec2 box, std::uint32_t rgb, bool now) {
  // As the text cache's: the first frame is drawn without the worker.
  if (!worker_ || frame_ == 0) return;
  Icon& icon = Find(name);
  Fit fit;
  const int width = Fitted(icon, box, fit);
  // Width and tint are worked out as in Get, so that the key asked for here is the one Get looks
  // for.
  if (width > 0 && Made(icon, width, rgb) == icon.rasters.end()) worker_->WantIcon({std::string(name), width, rgb}, now);
}

void IconCache::Collect(std::chrono::steady_clock::time_point deadline) {
  if (!worker_) return;
  while (std::chrono::steady_clock::now() < deadline) {
    // Taken one at a time so that the deadline is checked between uploads; it can be overrun by
    // one.
    std::vector<std::pair<IconKey, Surface>> icons = worker_->TakeFinishedIcons(1);
    if (icons.empty()) return;
    auto& [key, surface] = icons.front();
    Icon& icon = Find(key.name);
    // Get does not wait for the worker and may have made the same raster meanwhile; the second one
    // is dropped.
    if (Made(icon, key.width, key.rgb) == icon.rasters.end()) Keep(icon, key.width, key.rgb, std::move(surface));
  }
}

SDL_Surface* RasterizeIcon(std::string_view svg, int width, std::uint32_t rgb) {
  SDL_Surface* surface = RasterizeSvg(svg, width);
  if (surface && rgb != 0xffffff) Tint(surface, rgb);
  return surface;
}

void IconCache::Promote(std::chrono::steady_clock::time_point deadline) {
  for (auto& [name, icon] : icons_) {
    for (Raster& raster : icon.rasters) {
      if (waiting_ == 0 || std::chrono::steady_clock::now() >= deadline) return;
      if (!raster.waiting) continue;
      const Piece paged = atlas_.Store(raster.waiting.get(), true);
      // If the atlas does not take the paged copy, the raster stays with the piece it has. Its
      // pixels are let go either way, so the move is tried once.
      if (atlas_.KeepPaged(raster.piece, paged)) raster.piece = paged;
      raster.waiting.reset();
      --waiting_;
    }
  }
}

void IconCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;  // a sweep now and then is enough
  for (auto& [name, icon] : icons_) {
    std::erase_if(icon.rasters, [this](const Raster& raster) {
      // Checked every 60 frames against a limit of 600, so a raster goes between 601 and 660
      // frames after its last use.
      if (frame_ - raster.lastUsed <= kKeepFrames) return false;
      atlas_.Release(raster.piece);
      // One released before its move no longer counts, or Promote would go on looking for it.
      if (raster.waiting) --waiting_;
      return true;
    });
  }
}

}  // namespace backends

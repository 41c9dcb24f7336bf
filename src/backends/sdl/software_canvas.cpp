#include "backends/sdl/software_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "backends/sdl/mask_cache.hpp"

namespace backends {

namespace {

Uint32 Channel(Uint32 pixel, int shift) { return (pixel >> shift) & 0xffu; }

Uint32 Pack(Uint32 a, Uint32 r, Uint32 g, Uint32 b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// A pixel of per-pixel opacity `alpha` (1..254) over `dst`, as SDL's pixel-alpha blitter
// rounds it: each colour channel (s × alpha >> 8) + (d × (255 − alpha) >> 8), red and blue
// side by side in one word, the opacity (alpha × 255 >> 8) + (d × (255 − alpha) >> 8).
[[gnu::always_inline]] inline Uint32 OverByPixel(Uint32 src, Uint32 dst, Uint32 alpha) {
  const Uint32 rest = 255 - alpha;
  const Uint32 rb = (((src & 0xff00ffu) * alpha >> 8) & 0xff00ffu) + (((dst & 0xff00ffu) * rest >> 8) & 0xff00ffu);
  const Uint32 g = (((src & 0xff00u) * alpha >> 8) & 0xff00u) + (((dst & 0xff00u) * rest >> 8) & 0xff00u);
  const Uint32 a = (alpha * 255 >> 8) + ((dst >> 24) * rest >> 8);
  return (a << 24) | rb | g;
}

// A pixel whose opacity is modulated, as SDL's modulating blitters round it: `alpha` is the
// product's opacity, the colour premultiplied by it.
Uint32 OverModulated(Uint32 src, Uint32 dst, Uint32 alpha) {
  const Uint32 rest = 255 - alpha;
  auto mix = [&](int shift) {
    const Uint32 s = alpha < 255 ? Channel(src, shift) * alpha / 255 : Channel(src, shift);
    return s + rest * Channel(dst, shift) / 255;
  };
  return Pack(alpha + rest * Channel(dst, 24) / 255, mix(16), mix(8), mix(0));
}

// SDL's blitters: a source pixel of opacity `alpha` (its own times the modulation `opacity`).
[[gnu::always_inline]] inline void Over(Uint32& dst, Uint32 src, Uint32 alpha, Uint32 opacity) {
  if (opacity == 255) {
    if (alpha == 255) {
      dst = src;
    } else if (alpha != 0) {
      dst = OverByPixel(src, dst, alpha);
    }
    return;
  }
  const Uint32 modulated = alpha * opacity / 255;
  dst = OverModulated(src, dst, modulated);
}

}  // namespace

// SDL's blended fill: each channel of the destination scaled by what the colour leaves
// (d × (255 − a) / 255, truncated), the colour premultiplied by its opacity added.
const SoftwareCanvas::FillTable& SoftwareCanvas::TableFor(SDL_Color color) {
  FillTable& t = table_;
  if (t.ready && t.color.r == color.r && t.color.g == color.g && t.color.b == color.b && t.color.a == color.a) return t;
  const Uint32 rest = 255u - color.a;
  for (Uint32 d = 0; d < 256; ++d) t.scaled[d] = static_cast<Uint8>(d * rest / 255);
  t.a = color.a;
  t.r = Uint32{color.r} * color.a / 255;
  t.g = Uint32{color.g} * color.a / 255;
  t.b = Uint32{color.b} * color.a / 255;
  t.color = color;
  t.ready = true;
  return t;
}

bool SoftwareCanvas::Supports(const SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface ? surface->format : nullptr;
  return f && f->BytesPerPixel == 4 && f->Rmask == 0x00ff0000u && f->Gmask == 0x0000ff00u && f->Bmask == 0x000000ffu;
}

void SoftwareCanvas::Target(SDL_Surface* surface, const SDL_Rect* clip) {
  surface_ = surface;
  Clip(clip);
}

void SoftwareCanvas::Clip(const SDL_Rect* clip) {
  const SDL_Rect whole{0, 0, surface_->w, surface_->h};
  if (!clip || !SDL_IntersectRect(clip, &whole, &clip_)) clip_ = clip ? SDL_Rect{} : whole;
}

void SoftwareCanvas::Clear(SDL_Color color, const SDL_Rect& keep) {
  color.a = 255;
  const SDL_Rect whole{0, 0, surface_->w, surface_->h};
  SDL_Rect kept;
  if (!SDL_IntersectRect(&keep, &whole, &kept)) kept = {0, 0, 0, 0};
  for (int y = 0; y < surface_->h; ++y) {
    if (y < kept.y || y >= kept.y + kept.h) {
      Run(At(0, y), surface_->w, color);
      continue;
    }
    Run(At(0, y), kept.x, color);
    Run(At(kept.x + kept.w, y), surface_->w - kept.x - kept.w, color);
  }
}

void SoftwareCanvas::Fill(const SDL_Rect& rect, SDL_Color color) {
  SDL_Rect inside;
  if (color.a == 0 || !SDL_IntersectRect(&rect, &clip_, &inside)) return;
  for (int y = inside.y; y < inside.y + inside.h; ++y) Run(At(inside.x, y), inside.w, color);
}

const SoftwareCanvas::Corner& SoftwareCanvas::CornerOf(int radius) {
  auto [it, added] = corners_.try_emplace(radius);
  Corner& corner = it->second;
  if (!added) return corner;
  const auto size = static_cast<std::size_t>(radius);
  corner.alpha.resize(size * size);
  corner.clearTo.assign(size, 0);
  corner.solidFrom.assign(size, radius);
  const float r = static_cast<float>(radius);
  for (std::size_t y = 0; y < size; ++y) {
    Uint8* row = corner.alpha.data() + y * size;
    for (int x = 0; x < radius; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      row[x] = MaskCache::EdgeAlpha(d, r);
    }
    // The coverage only grows towards the corner's inner side.
    while (corner.clearTo[y] < radius && row[corner.clearTo[y]] == 0) ++corner.clearTo[y];
    while (corner.solidFrom[y] > 0 && row[corner.solidFrom[y] - 1] == 255) --corner.solidFrom[y];
  }
  return corner;
}

void SoftwareCanvas::FillRoundedRect(int x0, int y0, int x1, int y1, int radius, SDL_Color color) {
  if (x1 <= x0 || y1 <= y0 || color.a == 0) return;
  Fill({x0, y0 + radius, x1 - x0, y1 - y0 - 2 * radius}, color);
  if (radius <= 0) return;
  const Corner& corner = CornerOf(radius);
  for (int row = 0; row < radius; ++row) {
    const auto index = static_cast<std::size_t>(row);
    const Uint8* alpha = corner.alpha.data() + index * static_cast<std::size_t>(radius);
    const int clear = corner.clearTo[index];
    const int soft = corner.solidFrom[index];
    Row(y0 + row, x0, x1, alpha, clear, soft, color);
    Row(y1 - 1 - row, x0, x1, alpha, clear, soft, color);
  }
}

// The row from x0 to x1: the first `soft` pixels covered as `left` says (the first `clear` not
// at all), the last as its mirror, the rest fully.
void SoftwareCanvas::Row(int y, int x0, int x1, const Uint8* left, int clear, int soft, SDL_Color color) {
  if (y < clip_.y || y >= clip_.y + clip_.h) return;
  const int from = std::max(x0, clip_.x);
  const int to = std::min(x1, clip_.x + clip_.w);
  if (from >= to) return;
  Uint32* row = At(0, y);
  const Uint32 rgb = Pack(0xff, color.r, color.g, color.b);
  auto edge = [&](int x, Uint8 coverage) {
    if (x >= from && x < to) Over(row[x], rgb, coverage, color.a);
  };
  for (int i = clear; i < soft; ++i) {
    edge(x0 + i, left[i]);
    edge(x1 - 1 - i, left[i]);
  }
  // Fully covered: for an opaque colour the fill, else the same blend as the fill's.
  const int solidFrom = std::max(from, x0 + soft);
  const int solidTo = std::min(to, x1 - soft);
  if (solidFrom < solidTo) Run(row + solidFrom, solidTo - solidFrom, color);
}

// Pixels filled as the renderer fills them: opaque ones stored, others blended.
void SoftwareCanvas::Run(Uint32* from, int count, SDL_Color color) {
  if (color.a == 255) {
    // 32-bit units: the C library's wide-character fill is its vectorised one for them.
    static_assert(sizeof(wchar_t) == sizeof(Uint32));
    std::wmemset(reinterpret_cast<wchar_t*>(from), static_cast<wchar_t>(Pack(0xff, color.r, color.g, color.b)),
                 static_cast<std::size_t>(count));
    return;
  }
  const FillTable& table = TableFor(color);
  for (Uint32* p = from; p < from + count; ++p) {
    const Uint32 d = *p;
    *p = Pack(table.scaled[d >> 24] + table.a, table.scaled[(d >> 16) & 0xff] + table.r,
              table.scaled[(d >> 8) & 0xff] + table.g, table.scaled[d & 0xff] + table.b);
  }
}

}  // namespace backends

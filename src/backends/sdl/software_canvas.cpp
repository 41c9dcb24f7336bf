#include "backends/sdl/software_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "backends/sdl/mask_cache.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// SDL's blitter for a picture whose red and blue lie the other way round from the target's, at
// full opacity: each colour channel d + ((s − d) × alpha >> 8), the opacity
// alpha + (d × (255 − alpha) >> 8); opaque pixels copied, clear ones left.
[[gnu::always_inline]] inline void OverReordered(Uint32& dst, Uint32 src) {
  const Uint32 alpha = src >> 24;
  if (alpha == 255) {
    dst = src;
    return;
  }
  if (alpha == 0) return;
  auto mix = [&](int shift) {
    const int s = static_cast<int>(Channel(src, shift));
    const int d = static_cast<int>(Channel(dst, shift));
    return static_cast<Uint32>(d + (((s - d) * static_cast<int>(alpha)) >> 8));
  };
  dst = Pack(alpha + ((Channel(dst, 24) * (255 - alpha)) >> 8), mix(16), mix(8), mix(0));
}

// Pixels of their own opacity over `dst`, as `Over` draws them at full opacity.
// Four at a time where the processor can, each channel in a 16-bit lane.
void OverRun(Uint32* dst, const Uint32* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i full = _mm_set1_epi16(255);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dst + i));
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i aLow = _mm_unpacklo_epi32(a, a);
    const __m128i aHigh = _mm_unpackhi_epi32(a, a);
    // The opacity lane takes 255 × alpha, as the colour lanes take colour × alpha.
    const __m128i lit = _mm_or_si128(s, alphaByte);
    auto mix = [&](__m128i sw, __m128i dw, __m128i aw) {
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sw, aw), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(full, aw)), 8));
    };
    const __m128i low = mix(_mm_unpacklo_epi8(lit, zero), _mm_unpacklo_epi8(d, zero), aLow);
    const __m128i high = mix(_mm_unpackhi_epi8(lit, zero), _mm_unpackhi_epi8(d, zero), aHigh);
    const __m128i blended = _mm_packus_epi16(low, high);
    // Opaque pixels are copied and clear ones left, as the blitter does.
    const __m128i alpha = _mm_and_si128(s, alphaByte);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaByte);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i shown = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, shown)));
  }
#endif
  for (; i < count; ++i) Over(dst[i], src[i], src[i] >> 24, 255);
}

// `count` pixels of one value: short rows stored inline, four pixels at a time where the
// processor can (the last four overlapping), long ones by the C library's vectorised fill.
void Store(Uint32* from, int count, Uint32 value) {
  constexpr int kLong = 128;
#if defined(__SSE2__)
  if (count >= 4 && count < kLong) {
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    Uint32* const end = from + count;
    Uint32* p = from;
    for (; p + 16 <= end; p += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 12), four);
    }
    for (; p + 4 <= end; p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
    if (p < end) _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4), four);
    return;
  }
#endif
  // 32-bit units: the C library's wide-character fill is its vectorised one for them.
  static_assert(sizeof(wchar_t) == sizeof(Uint32));
  std::wmemset(reinterpret_cast<wchar_t*>(from), static_cast<wchar_t>(value), static_cast<std::size_t>(count));
}

// A pixel of a picture whose red and blue lie the other way round, as the target's lie.
Uint32 Swapped(Uint32 p) { return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16); }

// `count` pixels of a picture from `src` onto `dst`, as the renderer copies them.
void BlendPixels(const Uint32* src, Uint32* dst, int count, Uint8 opacity, bool reordered) {
  if (reordered) {
    for (int i = 0; i < count; ++i) {
      const Uint32 p = Swapped(src[i]);
      if (opacity == 255) {
        OverReordered(dst[i], p);
      } else {
        Over(dst[i], p, p >> 24, opacity);
      }
    }
    return;
  }
  if (opacity == 255) {
    OverRun(dst, src, count);
    return;
  }
  for (int i = 0; i < count; ++i) Over(dst[i], src[i], src[i] >> 24, opacity);
}

// Row `row` of the picture, its columns from `left` to `right`, onto `dst` (where the row's
// first pixel goes).
void BlendRow(const PixelRuns& picture, int row, Uint32* dst, int left, int right, Uint8 opacity) {
  const PixelRuns::Run* end = picture.RowBegin(row + 1);
  for (const PixelRuns::Run* run = picture.RowBegin(row); run != end; ++run) {
    const int from = std::max<int>(run->x, left);
    const int to = std::min<int>(run->x + run->length, right);
    if (from >= to) continue;
    if (!picture.OneColour()) {
      BlendPixels(picture.Row(row) + from, dst + from, to - from, opacity, picture.Reordered());
      continue;
    }
    // The pixels made again from their opacities a few at a time: the very ones its texture
    // would hold.
    constexpr int kChunk = 32;
    Uint32 made[kChunk];
    const Uint8* opacities = picture.Opacities() + run->first + (from - run->x);
    for (int at = from; at < to; at += kChunk) {
      const int count = std::min(kChunk, to - at);
      for (int i = 0; i < count; ++i) made[i] = (Uint32{opacities[at - from + i]} << 24) | picture.Colour();
      BlendPixels(made, dst + at, count, opacity, false);
    }
  }
}

// Row `row` of a picture of one colour, its columns from `left` to `right`, onto `dst` (where
// the row's first pixel goes), each pixel as `shades` has it for its opacity.
void ShadeRow(const PixelRuns& picture, int row, Uint32* dst, int left, int right, const Uint32* shades) {
  const PixelRuns::Run* end = picture.RowBegin(row + 1);
  for (const PixelRuns::Run* run = picture.RowBegin(row); run != end; ++run) {
    const int from = std::max<int>(run->x, left);
    const int to = std::min<int>(run->x + run->length, right);
    const Uint8* opacities = picture.Opacities() + run->first;
    for (int i = from; i < to; ++i) dst[i] = shades[opacities[i - run->x]];
  }
}

// Inline: a library call per ground and drawing costs more than the test.
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h && a.w > 0 && a.h > 0 && b.w > 0 &&
         b.h > 0;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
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
  grounds_.clear();
  Clip(clip);
}

void SoftwareCanvas::Clip(const SDL_Rect* clip) {
  const SDL_Rect whole{0, 0, surface_->w, surface_->h};
  if (!clip || !SDL_IntersectRect(clip, &whole, &clip_)) clip_ = clip ? SDL_Rect{} : whole;
}

void SoftwareCanvas::Clear(SDL_Color color, const SDL_Rect& keep) {
  color.a = 255;
  grounds_.clear();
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
  Cover(inside);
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
  corner.softAt.assign(size + 1, 0);
  for (std::size_t y = 0; y < size; ++y) {
    corner.softAt[y + 1] = corner.softAt[y] + static_cast<std::size_t>(std::max(0, corner.solidFrom[y] - corner.clearTo[y]));
  }
  return corner;
}

void SoftwareCanvas::FillRoundedRect(int x0, int y0, int x1, int y1, int radius, SDL_Color color) {
  if (x1 <= x0 || y1 <= y0 || color.a == 0) return;
  const SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
  Cover(box);
  // What lies at the outer corner is most likely what all the soft pixels lie on.
  const bool grounded = radius > 0 && x0 >= clip_.x && x0 < clip_.x + clip_.w && y0 >= clip_.y && y0 < clip_.y + clip_.h;
  const Uint32 under = grounded ? *At(x0, y0) : 0;
  Fill({x0, y0 + radius, x1 - x0, y1 - y0 - 2 * radius}, color);
  const bool ground = color.a == 255 && 2 * radius <= std::min(box.w, box.h);
  if (radius <= 0) {
    if (ground) grounds_.push_back({box, 0, nullptr, clip_, Pack(0xff, color.r, color.g, color.b), {}, 0});
    return;
  }
  const Corner& corner = CornerOf(radius);
  Lit* lit = grounded ? &LitFor(radius, corner, color, under) : nullptr;
  for (int row = 0; row < radius; ++row) {
    const auto index = static_cast<std::size_t>(row);
    const auto at = index * static_cast<std::size_t>(radius);
    Edge edge{corner.alpha.data() + at, nullptr, under, corner.clearTo[index], corner.solidFrom[index]};
    if (lit) {
      Uint32* band = lit->pixels.data() + corner.softAt[index];
      if (!lit->done[index]) {
        for (int i = edge.clear; i < edge.soft; ++i) {
          Uint32& pixel = band[i - edge.clear];
          pixel = under;
          Over(pixel, Pack(0xff, color.r, color.g, color.b), edge.alpha[i], color.a);
        }
        lit->done[index] = true;
      }
      edge.lit = band;
    }
    Row(y0 + row, x0, x1, edge, color);
    Row(y1 - 1 - row, x0, x1, edge, color);
  }
  if (ground) grounds_.push_back({box, radius, &corner, clip_, Pack(0xff, color.r, color.g, color.b), {}, 0});
}

SoftwareCanvas::Ground* SoftwareCanvas::GroundUnder(const SDL_Rect& rect) {
  // Grounds never overlap: a shape drawn over one ends it.
  for (Ground& g : grounds_) {
    if (!Contains(g.box, rect)) continue;
    if (!Contains(g.clip, rect) || g.usedCount == static_cast<int>(g.used.size())) return nullptr;
    if (g.corner) {
      // A corner's plain part narrows towards the shape's edge: the rect's outermost rows tell.
      for (const int row : {rect.y - g.box.y, g.box.y + g.box.h - rect.y - rect.h}) {
        if (row >= g.radius) continue;
        const int solid = g.corner->solidFrom[static_cast<std::size_t>(row)];
        if (rect.x < g.box.x + solid || rect.x + rect.w > g.box.x + g.box.w - solid) return nullptr;
      }
    }
    for (int i = 0; i < g.usedCount; ++i) {
      if (Overlap(g.used[static_cast<std::size_t>(i)], rect)) return nullptr;
    }
    return &g;
  }
  return nullptr;
}

void SoftwareCanvas::Cover(const SDL_Rect& rect) {
  std::erase_if(grounds_, [&](const Ground& g) { return Overlap(g.box, rect); });
}

const PixelRuns::OnGround* SoftwareCanvas::OnGround(const PixelRuns& picture, Uint32 ground, Uint8 opacity) {
  auto& grounds = picture.Grounds();
  const auto found = std::find_if(grounds.begin(), grounds.end(), [&](const PixelRuns::OnGround& g) {
    return g.ground == ground && g.opacity == opacity;
  });
  if (found == grounds.end()) {
    if (grounds.size() >= PixelRuns::kMostGrounds) grounds.erase(grounds.begin());
    grounds.push_back({ground, opacity, 1, false, {}});
    return nullptr;
  }
  if (found->landed < PixelRuns::kCopiedFrom) ++found->landed;
  if (picture.OneColour() && found->landed < PixelRuns::kCopiedFrom) {
    if (found->pixels.empty()) {
      // Over one ground a pixel of one colour shows as its opacity alone says.
      std::array<Uint32, 256> shades;
      for (Uint32 a = 0; a < shades.size(); ++a) shades[a] = (a << 24) | picture.Colour();
      found->pixels.assign(shades.size(), ground);
      BlendPixels(shades.data(), found->pixels.data(), static_cast<int>(shades.size()), opacity, false);
      found->shades = true;
    }
    return &*found;
  }
  if (found->pixels.empty() || found->shades) {
    const int w = picture.Width();
    found->pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(picture.Height()), ground);
    for (int row = 0; row < picture.Height(); ++row) {
      BlendRow(picture, row, found->pixels.data() + static_cast<std::ptrdiff_t>(row) * w, 0, w, opacity);
    }
    found->shades = false;
  }
  return &*found;
}

SoftwareCanvas::Lit& SoftwareCanvas::LitFor(int radius, const Corner& corner, SDL_Color color, Uint32 under) {
  const LitKey key{radius, Pack(color.a, color.r, color.g, color.b), under};
  if (lit_.size() >= kMostLit && lit_.find(key) == lit_.end()) lit_.clear();
  auto [it, added] = lit_.try_emplace(key);
  if (added) {
    it->second.pixels.resize(corner.softAt.back());
    it->second.done.assign(static_cast<std::size_t>(radius), false);
  }
  return it->second;
}

// The row from x0 to x1: the first `edge.soft` pixels covered as `edge.alpha` says (the first
// `edge.clear` not at all), the last as its mirror, the rest fully.
void SoftwareCanvas::Row(int y, int x0, int x1, const Edge& edge, SDL_Color color) {
  if (y < clip_.y || y >= clip_.y + clip_.h) return;
  const int from = std::max(x0, clip_.x);
  const int to = std::min(x1, clip_.x + clip_.w);
  if (from >= to) return;
  Uint32* row = At(0, y);
  const Uint32 rgb = Pack(0xff, color.r, color.g, color.b);
  auto soft = [&](Uint32& pixel, int i) {
    if (edge.lit && pixel == edge.under) {
      pixel = edge.lit[i - edge.clear];
    } else {
      Over(pixel, rgb, edge.alpha[i], color.a);
    }
  };
  // Pixel x0 + i on the left, x1 - 1 - i on the right, each within [from, to).
  for (int i = std::max(edge.clear, from - x0), end = std::min(edge.soft, to - x0); i < end; ++i) soft(row[x0 + i], i);
  for (int i = std::max(edge.clear, x1 - to), end = std::min(edge.soft, x1 - from); i < end; ++i) {
    soft(row[x1 - 1 - i], i);
  }
  // Fully covered: for an opaque colour the fill, else the same blend as the fill's.
  const int solidFrom = std::max(from, x0 + edge.soft);
  const int solidTo = std::min(to, x1 - edge.soft);
  if (solidFrom < solidTo) Run(row + solidFrom, solidTo - solidFrom, color);
}

// Pixels filled as the renderer fills them: opaque ones stored, others blended.
void SoftwareCanvas::Run(Uint32* from, int count, SDL_Color color) {
  if (count <= 0) return;
  if (color.a == 255) {
    Store(from, count, Pack(0xff, color.r, color.g, color.b));
    return;
  }
  const FillTable& table = TableFor(color);
  auto blend = [&](Uint32 d) {
    return Pack(table.scaled[d >> 24] + table.a, table.scaled[(d >> 16) & 0xff] + table.r,
                table.scaled[(d >> 8) & 0xff] + table.g, table.scaled[d & 0xff] + table.b);
  };
  // Over a plain ground the same pixel comes again and again.
  Uint32 before = *from;
  Uint32 after = blend(before);
  for (Uint32* p = from; p < from + count; ++p) {
    if (*p != before) {
      before = *p;
      after = blend(before);
    }
    *p = after;
  }
}

void SoftwareCanvas::Blend(const PixelRuns& picture, int x, int y, Uint8 opacity) {
  SDL_Rect inside;
  const SDL_Rect wanted{x, y, picture.Width(), picture.Height()};
  if (opacity == 0 || !SDL_IntersectRect(&wanted, &clip_, &inside)) return;
  if (Ground* ground = GroundUnder(inside)) {
    ground->used[static_cast<std::size_t>(ground->usedCount++)] = inside;
    if (const PixelRuns::OnGround* over = OnGround(picture, ground->pixel, opacity)) {
      const Uint32* pixels = over->pixels.data();
      for (int row = inside.y; row < inside.y + inside.h; ++row) {
        if (over->shades) {
          ShadeRow(picture, row - y, At(x, row), inside.x - x, inside.x + inside.w - x, pixels);
          continue;
        }
        std::memcpy(At(inside.x, row), pixels + static_cast<std::ptrdiff_t>(row - y) * picture.Width() + (inside.x - x),
                    static_cast<std::size_t>(inside.w) * sizeof(Uint32));
      }
      return;
    }
  } else {
    Cover(inside);
  }
  // The columns shown, in the picture's own.
  const int left = inside.x - x;
  const int right = left + inside.w;
  for (int row = inside.y; row < inside.y + inside.h; ++row) BlendRow(picture, row - y, At(x, row), left, right, opacity);
}

}  // namespace backends

#include "backends/sdl/text_cache.hpp"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace backends {

namespace {

constexpr int kOpeningSize = 32;

}  // namespace

std::unique_ptr<TextCache> TextCache::Create(TextureAtlas& atlas, const FontFiles& fonts, std::string& error) {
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
  return std::unique_ptr<TextCache>(new TextCache(atlas, regular, bold));
}

TextCache::TextCache(TextureAtlas& atlas, TTF_Font* regular, TTF_Font* bold)
    : atlas_(atlas), regular_{regular, kOpeningSize}, bold_{bold, kOpeningSize} {}

TextCache::~TextCache() {
  for (auto& [key, slot] : entries_) atlas_.Release(slot.entry.piece);
  TTF_CloseFont(regular_.font);
  TTF_CloseFont(bold_.font);
}

const TextCache::Entry& TextCache::Get(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb) {
  auto it = entries_.find(KeyView{text, bold, pixelSize, rgb});
  if (it == entries_.end()) {
    Surface inked;
    const Entry entry = Render(text, bold, pixelSize, rgb, false, atlas_.Shared() ? &inked : nullptr);
    it = entries_.emplace(Key{std::string(text), bold, pixelSize, rgb}, Slot{entry, frame_, 1, std::move(inked)}).first;
  }
  Slot& slot = it->second;
  if (slot.lastUsed != frame_) {
    slot.lastUsed = frame_;
    if (++slot.framesUsed == kLastingFrames && atlas_.Shared() && slot.entry.piece.page < 0) {
      lasting_.push_back(it->first);
    }
  }
  return slot.entry;
}

void TextCache::Promote(std::chrono::steady_clock::time_point deadline) {
  if (lasting_.empty()) return;
  // Labels of one size in a row share the face's rendered glyphs.
  std::stable_sort(lasting_.begin(), lasting_.end(), [](const Key& a, const Key& b) {
    return std::tie(a.bold, a.pixelSize) < std::tie(b.bold, b.pixelSize);
  });
  std::size_t done = 0;
  for (; done < lasting_.size() && std::chrono::steady_clock::now() < deadline; ++done) {
    const Key& key = lasting_[done];
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second.entry.piece.page >= 0) continue;  // released meanwhile
    Slot& slot = it->second;
    Entry lasting = slot.entry;
    if (slot.waiting) {
      lasting.piece = atlas_.Store(slot.waiting.get(), true);
      slot.waiting.reset();
    } else {
      lasting = Render(key.text, key.bold, key.pixelSize, key.rgb, true);
    }
    if (atlas_.KeepPaged(slot.entry.piece, lasting.piece)) slot.entry = lasting;
  }
  lasting_.erase(lasting_.begin(), lasting_.begin() + static_cast<std::ptrdiff_t>(done));
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;  // a sweep now and then is enough
  for (auto it = entries_.begin(); it != entries_.end();) {
    Slot& slot = it->second;
    // A label not in the last frame (a count that ran on) is unlikely to stay.
    if (frame_ - slot.lastUsed > 1) slot.waiting.reset();
    if (frame_ - slot.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    atlas_.Release(slot.entry.piece);
    it = entries_.erase(it);
  }
}

// The face set to the size, or nullptr; set only when its size differs, so that labels of one
// size in a row share the face's rendered glyphs.
TTF_Font* TextCache::Sized(bool bold, int pixelSize) {
  Face& face = bold ? bold_ : regular_;
  if (face.pixelSize != pixelSize) {
    face.pixelSize = 0;  // unknown until set
    if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
    face.pixelSize = pixelSize;
  }
  return face.font;
}

TextCache::Entry TextCache::Render(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb, bool lasting,
                                   Surface* keep) {
  Entry entry;
  TTF_Font* font = Sized(bold, pixelSize);
  if (!font) return entry;
  const SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::string(text).c_str(), color);
  if (!surface) return entry;
  entry.width = surface->w;
  entry.height = surface->h;
  entry.ink = Ink(surface);
  if (Surface inked{Cut(surface, entry.ink)}) {
    entry.piece = atlas_.Store(inked.get(), lasting);
    if (keep) *keep = std::move(inked);
  }
  SDL_FreeSurface(surface);
  return entry;
}

// The smallest rectangle holding every pixel that is not fully clear (all of it for a format
// other than ARGB8888); empty when none is.
SDL_Rect TextCache::Ink(const SDL_Surface* surface) {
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
SDL_Surface* TextCache::Cut(SDL_Surface* surface, const SDL_Rect& rect) {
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

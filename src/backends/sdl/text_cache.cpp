#include "backends/sdl/text_cache.hpp"

namespace backends {

std::unique_ptr<TextCache> TextCache::Create(TextureAtlas& atlas, const FontFiles& fonts, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("the font library could not start: ") + TTF_GetError();
    return nullptr;
  }
  // The size is set per label; this one only opens the faces.
  TTF_Font* regular = TTF_OpenFont(fonts.regular.c_str(), 32);
  TTF_Font* bold = regular ? TTF_OpenFont(fonts.bold.c_str(), 32) : nullptr;
  if (!bold) {
    error = "font " + (regular ? fonts.bold : fonts.regular) + " could not be opened: " + TTF_GetError();
    if (regular) TTF_CloseFont(regular);
    return nullptr;
  }
  return std::unique_ptr<TextCache>(new TextCache(atlas, regular, bold));
}

TextCache::TextCache(TextureAtlas& atlas, TTF_Font* regular, TTF_Font* bold)
    : atlas_(atlas), regular_(regular), bold_(bold) {}

TextCache::~TextCache() {
  for (auto& [key, slot] : entries_) atlas_.Release(slot.entry.piece);
  TTF_CloseFont(regular_);
  TTF_CloseFont(bold_);
}

const TextCache::Entry& TextCache::Get(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb) {
  auto it = entries_.find(KeyView{text, bold, pixelSize, rgb});
  if (it == entries_.end()) {
    const Entry entry = Render(text, bold, pixelSize, rgb, false);
    it = entries_.emplace(Key{std::string(text), bold, pixelSize, rgb}, Slot{entry, frame_}).first;
  }
  Slot& slot = it->second;
  if (slot.lastUsed != frame_) {
    slot.lastUsed = frame_;
    if (++slot.framesUsed == kLastingFrames && atlas_.Shared() && slot.entry.piece.page < 0) {
      const Entry lasting = Render(text, bold, pixelSize, rgb, true);
      if (lasting.piece.page >= 0) {
        atlas_.Release(slot.entry.piece);
        slot.entry = lasting;
      } else {
        atlas_.Release(lasting.piece);
      }
    }
  }
  return slot.entry;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;  // a sweep now and then is enough
  std::erase_if(entries_, [this](const auto& pair) {
    const Slot& slot = pair.second;
    if (frame_ - slot.lastUsed <= kKeepFrames) return false;
    atlas_.Release(slot.entry.piece);
    return true;
  });
}

TextCache::Entry TextCache::Render(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb, bool lasting) {
  TTF_Font* font = bold ? bold_ : regular_;
  Entry entry;
  if (TTF_SetFontSize(font, pixelSize) != 0) return entry;
  const SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::string(text).c_str(), color);
  if (!surface) return entry;
  entry.piece = atlas_.Store(surface, lasting);
  entry.width = surface->w;
  entry.height = surface->h;
  SDL_FreeSurface(surface);
  return entry;
}

}  // namespace backends

#include "backends/sdl/text_cache.hpp"

#include <algorithm>
#include <optional>
#include <tuple>

namespace backends {

std::unique_ptr<TextCache> TextCache::Create(TextureAtlas& atlas, const FontFiles& fonts, std::string& error) {
  std::unique_ptr<LabelFaces> faces = LabelFaces::Open(fonts, error);
  if (!faces) return nullptr;
  return std::unique_ptr<TextCache>(new TextCache(atlas, std::move(faces), fonts));
}

TextCache::TextCache(TextureAtlas& atlas, std::unique_ptr<LabelFaces> faces, const FontFiles& fonts)
    : atlas_(atlas), fonts_(fonts), faces_(std::move(faces)), worker_(fonts) {}

TextCache::~TextCache() {
  for (auto& [key, slot] : entries_) atlas_.Release(slot.entry.piece);
}

const TextCache::Entry& TextCache::Get(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb) {
  const LabelKeyView key{text, bold, pixelSize, rgb};
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(Key{std::string(text), bold, pixelSize, rgb}, Made(key)).first;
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
      lasting = Place(Render(LabelKeyEqual::View(key)), true);
    }
    if (atlas_.KeepPaged(slot.entry.piece, lasting.piece)) slot.entry = lasting;
  }
  lasting_.erase(lasting_.begin(), lasting_.begin() + static_cast<std::ptrdiff_t>(done));
}

void TextCache::EndFrame() {
  ++frame_;
  awaitUntil_.reset();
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

TextCache::Slot TextCache::Made(const LabelKeyView& key) {
  std::optional<LabelRaster> raster;
  if (faces_) {
    raster = worker_.Take(key);
  } else {
    // Without faces here, the worker's label is waited for (it renders it next), within a
    // frame's budget for it: less than opening a set and rendering on it would cost.
    if (!awaitUntil_) awaitUntil_ = std::chrono::steady_clock::now() + kAwaitBudget;
    raster = worker_.Await(key, *awaitUntil_);
  }
  if (!raster) raster = Render(key);
  Surface inked;
  const Entry entry = Place(std::move(*raster), false, atlas_.Shared() ? &inked : nullptr);
  return Slot{entry, frame_, 1, std::move(inked)};
}

LabelRaster TextCache::Render(const LabelKeyView& key) {
  if (!faces_) {
    std::string error;
    faces_ = LabelFaces::Open(fonts_, error);
    if (!faces_) return {};
  }
  return faces_->Render(key);
}

void TextCache::Ahead(std::string_view text, bool bold, int pixelSize, std::uint32_t rgb, float room, bool now) {
  // The first frame is drawn without the worker: starting it meanwhile would only hold that
  // frame up, and the faces are this thread's until it is drawn.
  if (frame_ == 0) return;
  const LabelKeyView key{text, bold, pixelSize, rgb};
  if (entries_.contains(key)) return;
  // The worker renders most labels from now on: one set of faces is enough until this thread
  // must render one itself.
  if (!handedOver_) {
    handedOver_ = true;
    worker_.Adopt(std::move(faces_));
  }
  worker_.Want(key, room, now);
}

void TextCache::Collect(std::chrono::steady_clock::time_point deadline) {
  // One at a time: each costs its upload.
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<std::pair<Key, LabelRaster>> labels = worker_.TakeFinished(1);
    if (labels.empty()) return;
    auto& [key, raster] = labels.front();
    if (entries_.contains(key)) continue;
    // Asked for ahead, it is for a screen about to show: into a page now, before this frame
    // draws, not into a texture of its own (its sides rounded up to powers of two) with its
    // pixels kept for the move, which held about 3 MiB of the menu's peak on a graphics card.
    Surface inked;
    const Entry entry = Place(std::move(raster), atlas_.Shared(), &inked);
    if (!atlas_.Shared() || entry.piece.page >= 0) inked.reset();
    entries_.emplace(std::move(key), Slot{entry, frame_, 1, std::move(inked)});
  }
}

TextCache::Entry TextCache::Place(LabelRaster raster, bool lasting, Surface* keep) {
  Entry entry;
  entry.width = raster.width;
  entry.height = raster.height;
  entry.ink = raster.ink;
  if (raster.inked) {
    entry.piece = atlas_.Store(raster.inked.get(), lasting);
    if (keep) *keep = std::move(raster.inked);
  }
  return entry;
}

}  // namespace backends

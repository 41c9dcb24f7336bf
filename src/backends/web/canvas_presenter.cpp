/*
 * Draws a frame in the browser by flattening the draw list into an array of fixed-size records and
 * passing its address to the page in one call. Present rebuilds the list on each call, but packs
 * and draws only when the list's signature has changed or Resize has run since the last draw.
 * Texts travel as addresses of strings held on this side, so they must stay alive while the page
 * reads them.
 */
#include "backends/web/canvas_presenter.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(void, tarnvelt_canvas_draw, (const void* items, int count, float scale, float offsetX, float offsetY,
                                   float logicalWidth, float logicalHeight), {
  Module.tarnveltCanvas.draw(items, count, scale, offsetX, offsetY, logicalWidth, logicalHeight);
});
// clang-format on

namespace backends {

namespace {

// With 32-bit WebAssembly memory a pointer fits in one word, so the cast loses nothing.
std::uint32_t Address(const void* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace

void CanvasPresenter::Resize(engine::Vec2 css, engine::Vec2 pixels) {
  letterbox_ = Letterbox(logical_, css, pixels);
  invalidated_ = true;
}

void CanvasPresenter::Present(engine::World& world) {
  list_.Build(world);
  // The flag starts true, so the first frame is drawn whatever its signature. Resize sets it
  // because a new fit needs a redraw even when the list is unchanged.
  if (!invalidated_ && list_.Signature() == lastSignature_) return;
  invalidated_ = false;
  lastSignature_ = list_.Signature();
  Pack();
  const engine::Vec2 offset = letterbox_.Offset();
  tarnvelt_canvas_draw(packed_.data(), static_cast<int>(packed_.size()), letterbox_.Scale(), offset.x, offset.y,
                       logical_.x, logical_.y);
  ++drawn_;
}

void CanvasPresenter::Pack() {
  packed_.clear();
  packed_.reserve(list_.Items().size());
  for (const DrawItem& item : list_.Items()) {
    // Zeroed first, so an item without a name carries address 0 and length 0.
    PackedDrawItem p{};
    p.kind = static_cast<std::uint32_t>(item.kind);
    p.centreX = item.centre.x;
    p.centreY = item.centre.y;
    p.width = item.size.x;
    p.height = item.size.y;
    p.radius = item.radius;
    p.red = item.color.r;
    p.green = item.color.g;
    p.blue = item.color.b;
    p.alpha = item.color.a;
    p.fillMethod = static_cast<std::uint32_t>(item.fillMethod);
    p.fillOrigin = static_cast<std::uint32_t>(item.fillOrigin);
    p.fillAmount = item.fillAmount;
    if (item.name) {
      p.text = Address(item.name->data());
      p.textBytes = static_cast<std::uint32_t>(item.name->size());
    }
    // A font size of 40 at a text scale of 1.5 gives 60; the letterbox scale goes to the page
    // separately.
    p.fontPixels = item.fontSize * item.textScale;
    p.bold = item.bold ? 1 : 0;
    p.alignment = static_cast<std::uint32_t>(item.alignment);
    p.startX = item.start.x;
    p.startY = item.start.y;
    p.endX = item.end.x;
    p.endY = item.end.y;
    p.endRed = item.endColor.r;
    p.endGreen = item.endColor.g;
    p.endBlue = item.endColor.b;
    p.endAlpha = item.endColor.a;
    p.lineWidth = item.width;
    p.age = item.age;
    p.playTime = item.playTime;
    p.clip = item.clip;
    // The index is checked before it becomes unsigned; an unclipped item keeps a box of zeros.
    if (item.clip >= 0) {
      const ClipBox& box = list_.Clips()[static_cast<std::size_t>(item.clip)];
      p.clipMinX = box.min.x;
      p.clipMinY = box.min.y;
      p.clipMaxX = box.max.x;
      p.clipMaxY = box.max.y;
    }
    p.fullWindow = item.fullWindow ? 1 : 0;
    packed_.push_back(p);
  }
}

}  // namespace backends

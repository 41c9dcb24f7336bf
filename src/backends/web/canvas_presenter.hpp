#pragma once

#include <cstdint>
#include <vector>

#include "backends/render/draw_list.hpp"
#include "backends/render/letterbox.hpp"
#include "engine/world.hpp"

namespace backends {

// One draw item as the page's Canvas 2D code reads it from the module's memory: 32-bit
// words only, texts as UTF-8 pointer and byte length. The page reads the fields by these
// offsets (canvas.js names them in the same order).
struct PackedDrawItem {
  std::uint32_t kind;
  float centreX, centreY, width, height, radius;
  float red, green, blue, alpha;
  std::uint32_t fillMethod, fillOrigin;
  float fillAmount;
  std::uint32_t text, textBytes;  // a sprite name or a label
  float fontPixels;               // logical pixels, scale included
  std::uint32_t bold, alignment;
  float startX, startY, endX, endY;
  float endRed, endGreen, endBlue, endAlpha;
  float lineWidth, age, playTime;
  std::int32_t clip;  // −1: only the screen; else the index of the box below, shared by a run
  float clipMinX, clipMinY, clipMaxX, clipMaxY;
  std::uint32_t fullWindow;  // a shape over the whole canvas, bars included
};
static_assert(sizeof(PackedDrawItem) == 35 * 4, "the page reads 35 words an item");

// The world's presenter in the browser: builds the draw list each frame and hands it to the
// page's canvas only when something that shows has changed, or the canvas was resized.
class CanvasPresenter : public engine::Presenter {
 public:
  explicit CanvasPresenter(engine::Vec2 logicalScreen) : logical_(logicalScreen) {}

  void Present(engine::World& world) override;
  // The canvas is `css` CSS pixels and `pixels` device pixels: a new fit, drawn next frame.
  void Resize(engine::Vec2 css, engine::Vec2 pixels);
  const Letterbox& CurrentLetterbox() const { return letterbox_; }
  std::int64_t DrawnFrames() const { return drawn_; }

 private:
  void Pack();

  engine::Vec2 logical_;
  Letterbox letterbox_;
  DrawList list_;
  std::vector<PackedDrawItem> packed_;
  std::uint64_t lastSignature_ = 0;
  bool invalidated_ = true;
  std::int64_t drawn_ = 0;
};

}  // namespace backends

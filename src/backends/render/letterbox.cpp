/*
 * Turns window points and normalised touches into logical pixels by way of output pixels, using
 * the scale and offset the constructor derives.
 */
#include "backends/render/letterbox.hpp"

#include <algorithm>

namespace backends {

namespace {
// Keeps the divisors below above zero.
engine::Vec2 AtLeastOne(engine::Vec2 size) { return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)}; }
}  // namespace

Letterbox::Letterbox(engine::Vec2 logical, engine::Vec2 windowPoints, engine::Vec2 outputPixels)
    : logical_(AtLeastOne(logical)), window_(AtLeastOne(windowPoints)), output_(AtLeastOne(outputPixels)) {
  // The tighter axis wins: 1080×1920 in 1080×2400 gives min(1, 1.25) = 1, leaving 240 above and
  // below.
  scale_ = std::min(output_.x / logical_.x, output_.y / logical_.y);
  offset_ = {(output_.x - logical_.x * scale_) * 0.5f, (output_.y - logical_.y * scale_) * 0.5f};
}

engine::Vec2 Letterbox::WindowToLogical(engine::Vec2 windowPoint) const {
  const engine::Vec2 pixel{windowPoint.x * output_.x / window_.x, windowPoint.y * output_.y / window_.y};
  return {(pixel.x - offset_.x) / scale_, (pixel.y - offset_.y) / scale_};
}

engine::Vec2 Letterbox::NormalizedToLogical(engine::Vec2 normalized) const {
  return WindowToLogical({normalized.x * window_.x, normalized.y * window_.y});
}

}  // namespace backends

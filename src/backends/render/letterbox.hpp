#pragma once

#include "engine/math.hpp"

namespace backends {

// Fits the logical screen into the window at one uniform scale, centred, with bars on the
// two sides that are left over. Window coordinates are the ones mouse events use (points);
// output pixels are the renderer's (more than points on a high-density display).
class Letterbox {
 public:
  Letterbox() = default;
  Letterbox(engine::Vec2 logical, engine::Vec2 windowPoints, engine::Vec2 outputPixels);

  // Output pixels per logical pixel.
  float Scale() const { return scale_; }
  // Top left corner of the logical screen, in output pixels.
  engine::Vec2 Offset() const { return offset_; }
  engine::Vec2 Logical() const { return logical_; }
  engine::Vec2 Output() const { return output_; }

  engine::Vec2 ToOutput(engine::Vec2 logical) const {
    return {logical.x * scale_ + offset_.x, logical.y * scale_ + offset_.y};
  }
  // A point in window coordinates to logical pixels; points in the bars land outside the
  // logical screen.
  engine::Vec2 WindowToLogical(engine::Vec2 windowPoint) const;
  // A touch position, normalised to the window (0..1 on both axes), to logical pixels.
  engine::Vec2 NormalizedToLogical(engine::Vec2 normalized) const;

 private:
  engine::Vec2 logical_{1080.0f, 1920.0f};
  engine::Vec2 window_{1080.0f, 1920.0f};
  engine::Vec2 output_{1080.0f, 1920.0f};
  float scale_ = 1.0f;
  engine::Vec2 offset_;
};

}  // namespace backends

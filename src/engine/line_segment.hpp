#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// A straight line between two screen points (logical pixels), its colour blending from
// start to end.
class LineSegment : public Behaviour<LineSegment> {
 public:
  LineSegment() : Behaviour(false) {}

  Vec2 start;
  Vec2 end;
  Color startColor;
  Color endColor;
  float width = 10.0f;  // layout units, drawn at the canvas scale
};

}  // namespace engine

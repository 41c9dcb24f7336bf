#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// Keeps what its object and everything under it draw inside a rectangle: the object's own,
// or `size` around `offset` when a size is given (layout units, relative to the object).
class ClipRect : public Behaviour<ClipRect> {
 public:
  ClipRect() : Behaviour(false) {}

  Vec2 offset;
  Vec2 size;
};

}  // namespace engine

#pragma once

#include <cstddef>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// A vertical list seen through its object's rectangle: the children stand top down at a
// fixed pitch, a drag that starts inside the rectangle or the mouse wheel over it scrolls
// them, and a child not wholly inside the rectangle is hidden.
class ScrollList : public Behaviour<ScrollList> {
 public:
  float itemPitch = 100.0f;  // layout units

  void Update() override;
  // Moves the list by `units` layout units (positive: the rows move up), within its ends.
  void ScrollBy(float units);
  float Offset() const { return offset_; }

 private:
  bool Contains(Vec2 screenPoint) const;
  void Layout();

  float offset_ = 0.0f;
  bool dragging_ = false;
  float lastY_ = 0.0f;
  std::size_t laidOutCount_ = static_cast<std::size_t>(-1);
  float laidOutOffset_ = -1.0f;
};

}  // namespace engine

/*
 * Turns a drag or a wheel step over the object's rectangle into one scroll offset and places the
 * child rows from it. Update feeds ScrollBy, which holds the offset within the content's ends, and
 * calls Layout last so the rows follow input of the same frame. Pointer distances are divided by
 * canvas and world scale before they reach the offset.
 */
#include "engine/scroll_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/world.hpp"

namespace engine {

bool ScrollList::Contains(Vec2 screenPoint) const {
  const Vec2 centre = Object().ScreenPosition();
  const Vec3 scale = Object().WorldScale();
  const float unit = GetWorld().CanvasScale();
  return std::fabs(screenPoint.x - centre.x) <= Object().size.x * scale.x * unit * 0.5f &&
         std::fabs(screenPoint.y - centre.y) <= Object().size.y * scale.y * unit * 0.5f;
}

void ScrollList::Update() {
  const Pointer& pointer = GetWorld().Input();
  const float unit = GetWorld().CanvasScale() * Object().WorldScale().y;
  if (pointer.PressedThisFrame() && Contains(pointer.Position())) {
    dragging_ = true;
    lastY_ = pointer.Position().y;
  }
  if (dragging_ && unit > 0.0f) {
    // Screen y grows downwards: a finger moving up lifts the rows.
    ScrollBy((lastY_ - pointer.Position().y) / unit);
    lastY_ = pointer.Position().y;
  }
  if (!pointer.Held()) dragging_ = false;
  if (pointer.WheelThisFrame() != 0.0f && Contains(pointer.Position())) ScrollBy(-pointer.WheelThisFrame() * itemPitch);
  Layout();
}

void ScrollList::ScrollBy(float units) {
  const float content = static_cast<float>(Object().Children().size()) * itemPitch;
  // Ten rows at pitch 100 in a rectangle 600 high give a furthest offset of 400; content shorter
  // than the rectangle gives 0, so it cannot scroll.
  const float furthest = std::max(0.0f, content - Object().size.y);
  offset_ = std::clamp(offset_ + units, 0.0f, furthest);
}

void ScrollList::Layout() {
  const auto& rows = Object().Children();
  // The starting values cannot match a real count or an offset of 0 or more, so the first call
  // lays out.
  if (rows.size() == laidOutCount_ && offset_ == laidOutOffset_) return;
  laidOutCount_ = rows.size();
  laidOutOffset_ = offset_;
  const float top = Object().size.y * 0.5f;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    GameObject& row = *rows[i];
    const float y = top - itemPitch * (static_cast<float>(i) + 0.5f) + offset_;
    row.position.y = y;
    const float half = itemPitch * 0.5f;
    // The half unit of slack keeps a row that rounding puts just past an edge.
    row.SetActive(y + half <= top + 0.5f && y - half >= -top - 0.5f);
  }
}

}  // namespace engine

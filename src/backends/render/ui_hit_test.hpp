#pragma once

#include "engine/math.hpp"

namespace engine {
class Button;
class GameObject;
class World;
}  // namespace engine

namespace backends {

// The button a press at `point` (logical pixels) lands on, or nullptr. The topmost visible
// image or button under the point takes the press, as on a screen where a panel covers what
// lies below it; its button (its own or its nearest ancestor's) is returned if that button
// is enabled and interactable.
engine::Button* ButtonAt(const engine::World& world, engine::Vec2 point);

// What the system back key presses: the close button of the topmost panel that shows one,
// else the pause button; only a button a user could press right now (nothing covers it).
engine::Button* BackButton(const engine::World& world);

// The rectangle an object covers on the screen, in logical pixels.
struct ScreenRect {
  engine::Vec2 centre;
  engine::Vec2 size;
  bool Contains(engine::Vec2 point) const;
};
ScreenRect RectOf(const engine::GameObject& object);

}  // namespace backends

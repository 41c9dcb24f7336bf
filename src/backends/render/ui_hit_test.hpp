#pragma once

#include "engine/math.hpp"

namespace engine {
class Button;
class GameObject;
class TextInput;
class World;
}  // namespace engine

namespace backends {

// The button a press at `point` (logical pixels) lands on, or nullptr. The topmost visible
// image or button under the point takes the press, as on a screen where a panel covers what
// lies below it; its button (its own or its nearest ancestor's) is returned if that button
// is enabled and interactable.
engine::Button* ButtonAt(const engine::World& world, engine::Vec2 point);

// The text field a press at `point` lands on (the topmost object under it, or an ancestor
// of it, carries the field), or nullptr.
engine::TextInput* TextInputAt(const engine::World& world, engine::Vec2 point);

// What the system back key presses: the topmost button marked for it (a panel's close
// button, else the pause button); only a button a user could press right now.
engine::Button* BackButton(const engine::World& world);
// What Enter and Space press: the topmost reachable button marked as its screen's main one.
engine::Button* ConfirmButton(const engine::World& world);

// The rectangle an object covers on the screen, in logical pixels.
struct ScreenRect {
  engine::Vec2 centre;
  engine::Vec2 size;
  bool Contains(engine::Vec2 point) const;
};
ScreenRect RectOf(const engine::GameObject& object);

}  // namespace backends

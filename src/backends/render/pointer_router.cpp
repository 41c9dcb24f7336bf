/*
 * Passes pointer events to the world and the listener, and decides clicks by comparing the button
 * under the press with the one under the release.
 */
#include "backends/render/pointer_router.hpp"

#include "backends/render/ui_hit_test.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace backends {

void PointerRouter::Queue(engine::Pointer::EventKind kind, engine::Vec2 at) {
  world_.Input().Queue(kind, at);
  if (listener_) listener_->Pointer(kind, at);
}

void PointerRouter::Press(engine::Vec2 at) {
  Queue(engine::Pointer::EventKind::Down, at);
  engine::Button* button = ButtonAt(world_, at);
  // Held weakly: an object gone before the release gives no click, and a press off every button
  // clears it.
  pressedButton_ = button ? button->Object().shared_from_this() : std::shared_ptr<engine::GameObject>();
}

void PointerRouter::MoveTo(engine::Vec2 to) { Queue(engine::Pointer::EventKind::Move, to); }

void PointerRouter::Release(engine::Vec2 at) {
  Queue(engine::Pointer::EventKind::Move, at);
  Queue(engine::Pointer::EventKind::Up, at);
  std::shared_ptr<engine::GameObject> pressed = pressedButton_.lock();
  pressedButton_.reset();
  engine::Button* button = pressed ? ButtonAt(world_, at) : nullptr;
  if (!button || &button->Object() != pressed.get()) return;
  if (listener_) listener_->Clicked(button->Object());
  // The local `pressed` keeps the button's object alive while its click runs.
  button->Click();
}

void PointerRouter::Back() {
  if (listener_) listener_->Back();
  if (engine::Button* back = BackButton(world_)) back->Click();
}

}  // namespace backends

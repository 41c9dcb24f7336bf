#pragma once

#include <memory>

#include "backends/render/session_listener.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace backends {

// Hands the one pointer (in logical pixels) to the game, and clicks a button when a press and
// its release both land on it, as every front end does. Also the system back key. A listener
// (a session recording) hears each of them.
class PointerRouter {
 public:
  explicit PointerRouter(engine::World& world) : world_(world) {}

  void SetListener(SessionListener* listener) { listener_ = listener; }

  void Press(engine::Vec2 at);
  void MoveTo(engine::Vec2 to);
  void Release(engine::Vec2 at);
  // Presses what the back key presses (the top panel's close button, else pause), if anything.
  void Back();

 private:
  void Queue(engine::Pointer::EventKind kind, engine::Vec2 at);

  engine::World& world_;
  SessionListener* listener_ = nullptr;
  std::weak_ptr<engine::GameObject> pressedButton_;
};

}  // namespace backends

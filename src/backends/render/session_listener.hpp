#pragma once

#include <string_view>

#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"

namespace engine {
class GameObject;
}

namespace backends {

// Hears what a front end gives the game, in the order it gives it: what the player did, what
// the device did, and each frame's time just before the frame runs (a session recording
// listens here).
class SessionListener {
 public:
  virtual ~SessionListener() = default;
  // A pointer event queued for the next frame, in logical pixels.
  virtual void Pointer(engine::Pointer::EventKind kind, engine::Vec2 at) = 0;
  // A press and release on this button clicked it.
  virtual void Clicked(const engine::GameObject& button) = 0;
  // The system back key, before it presses what it presses.
  virtual void Back() = 0;
  // The player finished editing a text field, which now holds `text`.
  virtual void TextEntered(const engine::GameObject& field, std::string_view text) = 0;
  virtual void Paused(bool paused) = 0;
  // The window's size in pixels, every frame (a listener keeps the changes).
  virtual void Window(engine::Vec2 pixels) = 0;
  // The network's reachability, every frame (a listener keeps the changes).
  virtual void Network(bool reachable) = 0;
  virtual void Frame(engine::Ticks delta) = 0;
};

}  // namespace backends

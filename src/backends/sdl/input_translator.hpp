#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "backends/render/letterbox.hpp"
#include "backends/render/pointer_router.hpp"
#include "backends/render/session_listener.hpp"
#include "engine/math.hpp"

namespace engine {
class Button;
class GameObject;
class TextInput;
class World;
}  // namespace engine

namespace backends {

// Turns window events into the game's input. The mouse and the first finger drive the one
// pointer (in logical pixels, through the letterbox); a press and release on the same
// button clicks it; the window going away or losing focus is the app going to the
// background; Escape is the system back key, Enter and Space press the screen's main button.
// A press on a text field starts editing it: SDL's text input (so input methods and dead
// keys work) and the clipboard feed it until Enter, Escape or a press elsewhere ends it.
class InputTranslator {
 public:
  enum class Action { None, Quit, ToggleFullscreen, Redraw };

  explicit InputTranslator(engine::World& world) : world_(world), pointer_(world) {}

  void SetLetterbox(const Letterbox& letterbox) { letterbox_ = letterbox; }
  void SetListener(SessionListener* listener) {
    listener_ = listener;
    pointer_.SetListener(listener);
  }
  Action Handle(const SDL_Event& event);

 private:
  void Press(engine::Vec2 at);
  Action HandleWindow(const SDL_WindowEvent& event);
  Action HandleKey(const SDL_KeyboardEvent& event);
  // The keys of the field being edited; returns whether the key was the field's.
  bool HandleEditingKey(const SDL_KeyboardEvent& event, engine::TextInput& input);
  void EditInputAt(engine::Vec2 at);
  void EndEditing();
  engine::TextInput* EditedInput() const;
  void PressKeyButton(engine::Button* button);
  void UpdatePause();

  engine::World& world_;
  Letterbox letterbox_;
  SessionListener* listener_ = nullptr;
  bool mouseHeld_ = false;
  std::optional<SDL_FingerID> finger_;
  PointerRouter pointer_;
  std::weak_ptr<engine::GameObject> editedInput_;
  bool focused_ = true;
  bool minimized_ = false;
  bool paused_ = false;
};

}  // namespace backends

#include "backends/sdl/input_translator.hpp"

#include "backends/render/ui_hit_test.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace backends {

namespace {
engine::Vec2 Point(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
}  // namespace

InputTranslator::Action InputTranslator::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: return Action::Quit;
    case SDL_WINDOWEVENT: return HandleWindow(event.window);
    case SDL_KEYDOWN: return HandleKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as fingers; their mouse echo would count a drag twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (finger_ || mouseHeld_) break;
      mouseHeld_ = true;
      Press(letterbox_.WindowToLogical(Point(event.button.x, event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
      MoveTo(letterbox_.WindowToLogical(Point(event.motion.x, event.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      mouseHeld_ = false;
      Release(letterbox_.WindowToLogical(Point(event.button.x, event.button.y)));
      break;
    case SDL_FINGERDOWN:
      if (finger_ || mouseHeld_) break;  // one pointer: later fingers are ignored
      finger_ = event.tfinger.fingerId;
      Press(letterbox_.NormalizedToLogical({event.tfinger.x, event.tfinger.y}));
      break;
    case SDL_FINGERMOTION:
      if (finger_ != event.tfinger.fingerId) break;
      MoveTo(letterbox_.NormalizedToLogical({event.tfinger.x, event.tfinger.y}));
      break;
    case SDL_FINGERUP:
      if (finger_ != event.tfinger.fingerId) break;
      finger_.reset();
      Release(letterbox_.NormalizedToLogical({event.tfinger.x, event.tfinger.y}));
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: return Action::Redraw;
    default: break;
  }
  return Action::None;
}

void InputTranslator::Queue(engine::Pointer::EventKind kind, engine::Vec2 at) {
  world_.Input().Queue(kind, at);
  if (listener_) listener_->Pointer(kind, at);
}

void InputTranslator::Press(engine::Vec2 at) {
  Queue(engine::Pointer::EventKind::Down, at);
  engine::Button* button = ButtonAt(world_, at);
  pressedButton_ = button ? button->Object().shared_from_this() : std::shared_ptr<engine::GameObject>();
}

void InputTranslator::MoveTo(engine::Vec2 to) { Queue(engine::Pointer::EventKind::Move, to); }

void InputTranslator::Release(engine::Vec2 at) {
  Queue(engine::Pointer::EventKind::Move, at);
  Queue(engine::Pointer::EventKind::Up, at);
  std::shared_ptr<engine::GameObject> pressed = pressedButton_.lock();
  pressedButton_.reset();
  engine::Button* button = pressed ? ButtonAt(world_, at) : nullptr;
  if (!button || &button->Object() != pressed.get()) return;
  if (listener_) listener_->Clicked(button->Object());
  button->Click();
}

InputTranslator::Action InputTranslator::HandleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: return Action::Quit;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_EXPOSED: return Action::Redraw;
    default: return Action::None;
  }
  UpdatePause();
  return Action::Redraw;
}

void InputTranslator::UpdatePause() {
  const bool paused = minimized_ || !focused_;
  if (paused == paused_) return;
  paused_ = paused;
  if (listener_) listener_->Paused(paused);
  world_.ApplicationPause(paused);
}

InputTranslator::Action InputTranslator::HandleKey(const SDL_KeyboardEvent& event) {
  if (event.repeat) return Action::None;
  switch (event.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      if (listener_) listener_->Back();
      if (engine::Button* back = BackButton(world_)) back->Click();
      return Action::None;
    case SDL_SCANCODE_F11: return Action::ToggleFullscreen;
    default: return Action::None;
  }
}

}  // namespace backends

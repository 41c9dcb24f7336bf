/*
 * Turns SDL events into pointer, wheel, text and button input for the world, and returns as an
 * Action what is left to the caller: quitting, redrawing or switching full screen. Mouse and
 * finger share one pointer, and whichever goes down first holds it until released. A press also
 * decides which text field is edited, and while one is, key events go to it before they can act as
 * shortcuts. Losing focus or being minimised pauses the world.
 */
#include "backends/sdl/input_translator.hpp"

#include "backends/render/ui_hit_test.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/text_input.hpp"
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
    case SDL_TEXTINPUT:
      if (engine::TextInput* input = EditedInput()) input->Insert(event.text.text);
      break;
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports the opposite sign, so it is turned back to have one direction mean
      // the same on either setting.
      world_.Input().QueueWheel(static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                                    : event.wheel.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as fingers; their mouse echo would count a drag twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // A press while a finger or the button is already down is ignored; mouseHeld_ stays false
      // for it, so its release is ignored too.
      if (finger_ || mouseHeld_) break;
      mouseHeld_ = true;
      Press(letterbox_.WindowToLogical(Point(event.button.x, event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      // Moves count with no button held as well, but not while a finger has the pointer.
      if (event.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
      pointer_.MoveTo(letterbox_.WindowToLogical(Point(event.motion.x, event.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      mouseHeld_ = false;
      pointer_.Release(letterbox_.WindowToLogical(Point(event.button.x, event.button.y)));
      break;
    case SDL_FINGERDOWN:
      if (finger_ || mouseHeld_) break;  // one pointer: later fingers are ignored
      finger_ = event.tfinger.fingerId;
      Press(letterbox_.NormalizedToLogical({event.tfinger.x, event.tfinger.y}));
      break;
    case SDL_FINGERMOTION:
      // With no finger down finger_ is empty and equals no id, so moves of ignored fingers end
      // here.
      if (finger_ != event.tfinger.fingerId) break;
      pointer_.MoveTo(letterbox_.NormalizedToLogical({event.tfinger.x, event.tfinger.y}));
      break;
    case SDL_FINGERUP:
      if (finger_ != event.tfinger.fingerId) break;
      finger_.reset();
      pointer_.Release(letterbox_.NormalizedToLogical({event.tfinger.x, event.tfinger.y}));
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: return Action::Redraw;
    default: break;
  }
  return Action::None;
}

void InputTranslator::Press(engine::Vec2 at) {
  // Before the pointer sees the press, so that an edit it ends is reported ahead of whatever the
  // press sets off.
  EditInputAt(at);
  pointer_.Press(at);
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
  // Reached by the focus, minimise and restore cases; the others have returned above.
  UpdatePause();
  return Action::Redraw;
}

void InputTranslator::UpdatePause() {
  // Either reason is enough: a window that loses focus and is then minimised pauses once, and
  // resumes when both are over.
  const bool paused = minimized_ || !focused_;
  if (paused == paused_) return;
  paused_ = paused;
  if (listener_) listener_->Paused(paused);
  world_.ApplicationPause(paused);
}

// A field starts being edited when pressed; a press anywhere else ends its edit first.
void InputTranslator::EditInputAt(engine::Vec2 at) {
  engine::TextInput* pressed = TextInputAt(world_, at);
  engine::TextInput* edited = EditedInput();
  if (edited && edited != pressed) EndEditing();
  // Pressing the field already being edited leaves its edit running, and a field that refuses
  // focus starts none.
  if (!pressed || pressed == edited || !pressed->Focus()) return;
  // Held weakly: a field destroyed during its edit simply stops being found by EditedInput.
  editedInput_ = pressed->Object().shared_from_this();
  SDL_StartTextInput();
}

void InputTranslator::EndEditing() {
  // Looked up before the reference is cleared, as it could not be found afterwards. It may be null
  // if the field is gone or lost focus; text input is stopped all the same.
  engine::TextInput* edited = EditedInput();
  editedInput_.reset();
  SDL_StopTextInput();
  if (!edited) return;
  // The listener gets the text before EndEdit runs.
  if (listener_) listener_->TextEntered(edited->Object(), edited->GetText());
  edited->EndEdit();
}

// The field being edited, while it still has focus (hiding it takes the focus away).
engine::TextInput* InputTranslator::EditedInput() const {
  std::shared_ptr<engine::GameObject> object = editedInput_.lock();
  auto* input = object ? object->GetComponent<engine::TextInput>() : nullptr;
  return input && input->Focused() ? input : nullptr;
}

void InputTranslator::PressKeyButton(engine::Button* button) {
  if (!button) return;
  // Told before the click, whose effects might change or remove the button's object.
  if (listener_) listener_->Clicked(button->Object());
  button->Click();
}

InputTranslator::Action InputTranslator::HandleKey(const SDL_KeyboardEvent& event) {
  // Ahead of the repeat check, so that holding Backspace or an arrow key keeps working in a field.
  if (engine::TextInput* input = EditedInput(); input && HandleEditingKey(event, *input)) return Action::None;
  // A held key acts once. This also stops a held Return that has just ended an edit from going on
  // to press the confirm button.
  if (event.repeat) return Action::None;
  switch (event.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      pointer_.Back();
      return Action::None;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE: PressKeyButton(ConfirmButton(world_)); return Action::None;
    case SDL_SCANCODE_F11: return Action::ToggleFullscreen;
    default: return Action::None;
  }
}

// Characters arrive as text events; these are the keys that edit. Every other key but F11
// belongs to the field too, so a typed space is a space, not a press of the main button.
bool InputTranslator::HandleEditingKey(const SDL_KeyboardEvent& event, engine::TextInput& input) {
  const bool command = (event.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  const bool paste = (command && event.keysym.scancode == SDL_SCANCODE_V) ||
                     ((event.keysym.mod & KMOD_SHIFT) != 0 && event.keysym.scancode == SDL_SCANCODE_INSERT);
  if (paste) {
    if (char* clipboard = SDL_GetClipboardText()) {
      // The clipboard text is a copy owned by the caller, to be freed with SDL_free.
      input.Insert(clipboard);
      SDL_free(clipboard);
    }
    return true;
  }
  switch (event.keysym.scancode) {
    case SDL_SCANCODE_BACKSPACE: input.Backspace(); return true;
    case SDL_SCANCODE_LEFT: input.MoveCaret(-1); return true;
    case SDL_SCANCODE_RIGHT: input.MoveCaret(1); return true;
    case SDL_SCANCODE_HOME: input.CaretToStart(); return true;
    case SDL_SCANCODE_END: input.CaretToEnd(); return true;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_ESCAPE:
      // Repeats are swallowed without ending the edit. Returning true keeps the key from also
      // pressing the confirm button or going back.
      if (!event.repeat) EndEditing();
      return true;
    case SDL_SCANCODE_F11: return false;
    default: return true;
  }
}

}  // namespace backends

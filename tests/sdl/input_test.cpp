/*
 * Feeds hand-made SDL events to an InputTranslator that drives a headless World, and checks what
 * reaches the pointer, buttons, text fields, a session listener and the app's pause state. Send
 * passes one event to the translator and returns its Action; clicks and typed text take effect
 * inside that call, while pointer state such as PressedThisFrame is read after Step has run a
 * frame. Where a test sets a letterbox, window positions are converted through it to the 1080 by
 * 1920 logical screen; otherwise they are taken as logical ones.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <cstdio>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "backends/render/session_listener.hpp"
#include "backends/sdl/input_translator.hpp"
#include "backends/render/letterbox.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/text_input.hpp"
#include "engine/world.hpp"

namespace {

using Action = backends::InputTranslator::Action;

// The which value tells a real mouse, 0 here, from the mouse events SDL makes out of touches,
// which carry SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// Finger positions are fractions of the window from 0 to 1, not pixels as for the mouse. The
// default id keeps successive calls on the same finger; another id is another finger.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event Key(SDL_Scancode code) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = code;
  return event;
}

SDL_Event Text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event holds a fixed-size array, so text too long for it is cut short and still ends in a
  // null.
  std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
  return event;
}

SDL_Event Wheel(int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = y;
  return event;
}

SDL_Event Window(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

// Counts the clicks of the buttons it is bound to and the app's trips to the background.
class Probe : public engine::Behaviour<Probe> {
 public:
  Probe() : Behaviour(false) {}
  int clicks = 0;
  std::vector<bool> pauses;
  void Hit() { ++clicks; }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  // Buttons and fields name their operation as a string; this turns "Hit" into a call of Hit(), so
  // without it no click would be counted.
  bool CallOperation(std::string_view name) override { return engine::CallNamed(*this, name, {{"Hit", &Probe::Hit}}); }
};

class InputTest : public ::testing::Test {
 protected:
  void Step() { world.Frame(engine::kTicksPerFrame60); }
  Action Send(const SDL_Event& event) { return input.Handle(event); }

  // A button of 200 × 100 logical pixels centred at a screen point, in a full-screen canvas.
  engine::Button& AddButton(const char* name, engine::Vec2 screenCentre, Probe& probe) {
    engine::GameObject& object = world.CreateObject(name, canvas);
    // Positions count from the canvas centre with y upwards, screen points from the top left with
    // y downwards: (540, 1500) becomes (0, -540) and (100, 100) becomes (-440, 860).
    object.position = {screenCentre.x - 540.0f, 960.0f - screenCentre.y, 0.0f};
    object.size = {200.0f, 100.0f};
    object.AddComponent<engine::Image>();
    auto& button = object.AddComponent<engine::Button>();
    button.Bind(probe, "Hit");
    return button;
  }

  // Declaration order matters here: world is built on the backend and prefs, and input on world,
  // so each must be created before and destroyed after the one that uses it.
  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  engine::World world{backend.MakeServices(&prefs)};
  backends::InputTranslator input{world};
  engine::GameObject* canvas = nullptr;
  Probe* probe = nullptr;

  void SetUp() override {
    canvas = &world.CreateObject("Canvas");
    canvas->size = {1080.0f, 1920.0f};
    probe = &canvas->AddComponent<Probe>();
    Step();
  }
};

struct WindowCase {
  const char* name;
  engine::Vec2 points;  // window size as mouse events see it
  engine::Vec2 pixels;  // renderer output size
};

void PrintTo(const WindowCase& c, std::ostream* out) {
  *out << c.name << ": " << c.points.x << " x " << c.points.y << " points, " << c.pixels.x << " x " << c.pixels.y
       << " pixels";
}

class MouseMapping : public InputTest, public ::testing::WithParamInterface<WindowCase> {};

// Window points that land on logical (540, 960), the centre, and (108, 192), near the top left.
TEST_P(MouseMapping, PressMoveReleaseArriveInLogicalPixels) {
  const WindowCase& c = GetParam();
  const backends::Letterbox box({1080.0f, 1920.0f}, c.points, c.pixels);
  input.SetLetterbox(box);
  // Invert the letterbox by hand: output pixel = logical × scale + offset, point = pixel × points / pixels.
  auto pointFor = [&](engine::Vec2 logical) {
    // For HighDensity the scale is 1000 / 1920 = 0.5208 and the left bar 218.75 pixels, so logical
    // (108, 192) is pixel (275, 100) and, at two pixels to the point, window point (137.5, 50).
    const engine::Vec2 pixel = box.ToOutput(logical);
    return engine::Vec2{pixel.x * c.points.x / c.pixels.x, pixel.y * c.points.y / c.pixels.y};
  };
  const engine::Vec2 a = pointFor({540.0f, 960.0f});
  const engine::Vec2 b = pointFor({108.0f, 192.0f});

  Send(MouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(a.x), static_cast<int>(a.y)));
  Step();
  const engine::Pointer& pointer = world.Input();
  EXPECT_TRUE(pointer.PressedThisFrame());
  EXPECT_NEAR(pointer.Position().x, 540.0f, 3.0f);
  EXPECT_NEAR(pointer.Position().y, 960.0f, 3.0f);

  Send(MouseMotion(static_cast<int>(b.x), static_cast<int>(b.y)));
  Step();
  EXPECT_TRUE(pointer.Held());
  EXPECT_FALSE(pointer.PressedThisFrame());
  // Mouse events carry whole points, so the cast to int drops the fraction. In HighDensity x =
  // 137.5 becomes 137, which maps back to pixel 274 and to about 106 logical, within the tolerance
  // of 3.
  EXPECT_NEAR(pointer.Position().x, 108.0f, 3.0f);
  EXPECT_NEAR(pointer.Position().y, 192.0f, 3.0f);

  Send(MouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(b.x), static_cast<int>(b.y)));
  Step();
  EXPECT_TRUE(pointer.ReleasedThisFrame());
  EXPECT_FALSE(pointer.Held());
}

// BarsAboveAndBelow scales by 540 / 1080 = 0.5 to a height of 960, leaving 220 pixels above and
// below. Only HighDensity has more pixels than points, so it alone shows whether the two are kept
// apart.
INSTANTIATE_TEST_SUITE_P(Windows, MouseMapping,
                         ::testing::Values(WindowCase{"ExactFit", {540, 960}, {540, 960}},
                                           WindowCase{"BarsLeftAndRight", {1000, 1000}, {1000, 1000}},
                                           WindowCase{"BarsAboveAndBelow", {540, 1400}, {540, 1400}},
                                           WindowCase{"HighDensity", {500, 500}, {1000, 1000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, AClickInTheBarsLandsOutsideTheScreen) {
  input.SetLetterbox(backends::Letterbox({1080.0f, 1920.0f}, {1000.0f, 1000.0f}, {1000.0f, 1000.0f}));
  // The screen is 562.5 pixels wide between bars of 218.75, so x = 20 maps to (20 - 218.75) /
  // 0.5208, about -382. The position is not clamped to the edge, where it could hit something.
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 20, 500));
  Step();
  EXPECT_LT(world.Input().Position().x, 0.0f);
}

TEST_F(InputTest, ATouchDrivesThePointerOnceAndItsMouseEchoIsIgnored) {
  input.SetLetterbox(backends::Letterbox({1080.0f, 1920.0f}, {1000.0f, 1000.0f}, {1000.0f, 1000.0f}));
  const engine::Pointer& pointer = world.Input();
  Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
  // SDL can accompany a touch with a mouse event of its own; if that were followed, the pointer
  // would jump away from the finger.
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 900, 900, SDL_TOUCH_MOUSEID));
  Step();
  EXPECT_TRUE(pointer.PressedThisFrame());
  EXPECT_NEAR(pointer.Position().x, 540.0f, 1.0f);
  EXPECT_NEAR(pointer.Position().y, 960.0f, 1.0f);

  Send(Finger(SDL_FINGERMOTION, 0.5f, 0.25f));
  Send(MouseMotion(900, 900, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8));  // a second finger is not a second pointer
  Step();
  EXPECT_NEAR(pointer.Position().x, 540.0f, 1.0f);
  EXPECT_NEAR(pointer.Position().y, 480.0f, 1.0f);

  // Only the finger that pressed may release: the echo's button-up leaves the pointer held.
  Send(MouseButton(SDL_MOUSEBUTTONUP, 900, 900, SDL_TOUCH_MOUSEID));
  Step();
  EXPECT_TRUE(pointer.Held());
  Send(Finger(SDL_FINGERUP, 0.5f, 0.25f));
  Step();
  EXPECT_TRUE(pointer.ReleasedThisFrame());
}

TEST_F(InputTest, AButtonIsClickedByPressAndReleaseOnItOnly) {
  AddButton("PlayBtn", {540.0f, 960.0f}, *probe);
  input.SetLetterbox(backends::Letterbox({1080.0f, 1920.0f}, {1080.0f, 1920.0f}, {1080.0f, 1920.0f}));

  // The button spans x 440 to 640 and y 910 to 1010, so a release at (560, 970) is still on it. No
  // Step is needed, as the click runs while the event is handled.
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 560, 970));
  EXPECT_EQ(probe->clicks, 1);

  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960));
  Send(MouseMotion(900, 1500));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 900, 1500));  // dragged off: no click
  EXPECT_EQ(probe->clicks, 1);

  // A card drawn over the button takes the press.
  engine::GameObject& card = world.CreateObject("Card", canvas);
  // The card is created after the button in the same canvas, so it lies on top; having an Image
  // but no Button, it blocks the press and starts no click.
  card.size = {600.0f, 600.0f};
  card.AddComponent<engine::Image>();
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 540, 960));
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(InputTest, EscapePressesTheTopmostBackButtonAndEnterOrSpaceTheMainOne) {
  Probe& pause = canvas->AddComponent<Probe>();
  AddButton("PauseBtn", {100.0f, 100.0f}, pause).backKey = true;
  Probe& play = canvas->AddComponent<Probe>();
  AddButton("PlayGame", {540.0f, 1500.0f}, play).confirmKey = true;
  engine::GameObject& panel = world.CreateObject("SomePanel", canvas);
  panel.size = {1080.0f, 1920.0f};
  panel.AddComponent<engine::Image>();  // covers everything beneath it
  Probe& close = panel.AddComponent<Probe>();
  engine::GameObject& closeButton = world.CreateObject("Done", &panel);
  closeButton.position = {300.0f, 600.0f, 0.0f};
  closeButton.AddComponent<engine::Image>();
  auto& done = closeButton.AddComponent<engine::Button>();
  done.Bind(close, "Hit");
  done.backKey = true;
  done.confirmKey = true;

  EXPECT_EQ(Send(Key(SDL_SCANCODE_ESCAPE)), Action::None);
  Send(Key(SDL_SCANCODE_RETURN));
  EXPECT_EQ(close.clicks, 2);
  EXPECT_EQ(pause.clicks + play.clicks, 0) << "the panel covers them";

  panel.SetActive(false);
  Send(Key(SDL_SCANCODE_ESCAPE));
  Send(Key(SDL_SCANCODE_SPACE));
  Send(Key(SDL_SCANCODE_KP_ENTER));
  EXPECT_EQ(close.clicks, 2);
  EXPECT_EQ(pause.clicks, 1);
  EXPECT_EQ(play.clicks, 2);
}

TEST_F(InputTest, APressedFieldTakesTypedTextAndItsKeysUntilEnter) {
  engine::GameObject& field = world.CreateObject("Name", canvas);
  field.size = {600.0f, 100.0f};
  field.AddComponent<engine::Image>();
  // This local input hides the fixture's translator of the same name; Send still goes to the
  // translator.
  auto& input = field.AddComponent<engine::TextInput>();
  input.characterLimit = 8;
  input.target = probe;
  input.endEditOperation = "Hit";
  Probe& play = canvas->AddComponent<Probe>();
  AddButton("PlayGame", {540.0f, 1500.0f}, play).confirmKey = true;

  Send(Text("ignored"));
  EXPECT_EQ(input.GetText(), "") << "no field is being edited";
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 540, 960));
  ASSERT_TRUE(input.Focused());
  Send(Text("Zo\xC3\xAB"));
  Send(Key(SDL_SCANCODE_SPACE));  // the space arrives as text; the key is the field's
  Send(Text(" "));
  Send(Text("Ann"));
  // Backspace leaves "Zoë An", six characters; Home then moves the caret to the front, so the
  // bullet goes before them.
  Send(Key(SDL_SCANCODE_BACKSPACE));
  Send(Key(SDL_SCANCODE_HOME));
  Send(Text("\xE2\x80\xA2"));
  EXPECT_EQ(input.GetText(), "\xE2\x80\xA2Zo\xC3\xAB An");
  EXPECT_EQ(play.clicks, 0);
  // Seven of the eight allowed characters are used, so only the x fits. The limit counts
  // characters, not bytes: the result is 8 characters but 11 bytes of UTF-8.
  Send(Text("xyzzy"));
  EXPECT_EQ(input.GetText(), "\xE2\x80\xA2xZo\xC3\xAB An") << "at the caret, as much as the limit leaves";

  Send(Key(SDL_SCANCODE_RETURN));
  EXPECT_FALSE(input.Focused());
  EXPECT_EQ(probe->clicks, 1) << "the end of the edit runs the field's operation";
  EXPECT_EQ(play.clicks, 0) << "that Enter ended the edit only";
  Send(Key(SDL_SCANCODE_RETURN));
  EXPECT_EQ(play.clicks, 1);

  // A press elsewhere ends an edit too.
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 540, 960));
  ASSERT_TRUE(input.Focused());
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  EXPECT_FALSE(input.Focused());
  EXPECT_EQ(probe->clicks, 2);
}

// What a session recording hears, in order, as text.
class HeardLog : public backends::SessionListener {
 public:
  std::vector<std::string> heard;
  void Pointer(engine::Pointer::EventKind kind, engine::Vec2 at) override {
    // The array is indexed by the numeric value of kind, so its words must stay in the order of
    // the enum's values.
    const char* names[] = {"down", "move", "up"};
    heard.push_back(std::string(names[static_cast<int>(kind)]) + " " + std::to_string(static_cast<int>(at.x)) + " " +
                    std::to_string(static_cast<int>(at.y)));
  }
  void Clicked(const engine::GameObject& button) override { heard.push_back("click " + button.Path()); }
  void Back() override { heard.push_back("back"); }
  void TextEntered(const engine::GameObject& field, std::string_view text) override {
    heard.push_back("text " + field.Path() + " " + std::string(text));
  }
  void Paused(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void Window(engine::Vec2) override {}
  void Network(bool) override {}
  void Frame(engine::Ticks) override {}
};

TEST_F(InputTest, AListenerHearsEveryInputAsTheGameTakesIt) {
  Probe& play = canvas->AddComponent<Probe>();
  AddButton("PlayGame", {540.0f, 1500.0f}, play).confirmKey = true;
  engine::GameObject& field = world.CreateObject("Name", canvas);
  field.size = {600.0f, 100.0f};
  field.AddComponent<engine::Image>();
  field.AddComponent<engine::TextInput>();
  HeardLog log;
  input.SetListener(&log);

  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 1500));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 540, 1500));
  Send(Key(SDL_SCANCODE_RETURN));
  Send(Key(SDL_SCANCODE_ESCAPE));
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960));
  Send(MouseButton(SDL_MOUSEBUTTONUP, 540, 960));
  Send(Text("Ann"));
  Send(Key(SDL_SCANCODE_RETURN));
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  // A press and release with no motion between them is heard as down, move, up. PlayGame is
  // clicked twice, once by the mouse and once by Enter; Escape is heard as back though no button
  // takes it; and the Enter that ends the edit adds no click.
  const std::vector<std::string> expected = {
      "down 540 1500", "move 540 1500", "up 540 1500", "click Canvas/PlayGame", "click Canvas/PlayGame", "back",
      "down 540 960",  "move 540 960",  "up 540 960",  "text Canvas/Name Ann",  "pause",                 "resume"};
  EXPECT_EQ(log.heard, expected);
  EXPECT_EQ(play.clicks, 2);
}

TEST_F(InputTest, TheWheelReachesThePointer) {
  Send(Wheel(2));
  Step();
  EXPECT_EQ(world.Input().WheelThisFrame(), 2.0f);
  // A frame without a new wheel event reads 0: the amount does not carry over.
  Step();
  EXPECT_EQ(world.Input().WheelThisFrame(), 0.0f);
}

TEST_F(InputTest, WindowEventsBecomeTheAppsLifeAndActions) {
  EXPECT_EQ(Send(Key(SDL_SCANCODE_F11)), Action::ToggleFullscreen);
  EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_CLOSE)), Action::Quit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Send(quit), Action::Quit);

  // Losing focus and being minimised together make one pause, and the app resumes only when focus
  // is back, so these four events give one pause and one resume.
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));
  Send(Window(SDL_WINDOWEVENT_RESTORED));  // still unfocused: still in the background
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  Step();
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

}  // namespace

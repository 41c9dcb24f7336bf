// The panels over the game and the menu: pause, settings and the confirmation before all
// progress is erased.
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "scene/scene_builders.hpp"
#include "scene/scene_kit.hpp"
#include "screens/analytics_switch.hpp"
#include "screens/color_blind_switch.hpp"
#include "screens/lost_progress_panel.hpp"
#include "screens/pause_panel.hpp"
#include "screens/setting_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt::scene {

namespace {

using engine::GameObject;
using engine::World;

constexpr engine::Vec2 kButtonSize{560.0f, 130.0f};
constexpr engine::Vec2 kSwitchSize{170.0f, 170.0f};

// Takes back the bold white that Label starts with and returns the text so that Switch can rename
// its object.
engine::Text& Caption(World& world, GameObject& parent, const char* name, std::string_view text, engine::Vec3 at) {
  engine::Text& line = Label(world, parent, name, at, 38.0f, {260.0f, 60.0f}, text);
  line.bold = false;
  line.color = kMuted;
  return line;
}

// A round switch: one button holding the on and the off icon, one of them shown; it calls
// `operation` on `target`.
void Switch(World& world, GameObject& card, engine::Component& target, const char* name, const char* operation, float x,
            float y, const char* onIcon, const char* offIcon, const char* caption, GameObject*& on, GameObject*& off) {
  engine::Button& button = ButtonObject(world, card, name, "", {x, y, 0.0f}, kSwitchSize, kBlue);
  button.Bind(target, operation);
  const engine::Vec2 icon{100.0f, 100.0f};
  // `on` and `off` refer to the caller's own fields, so making the icons also fills those in. Both
  // icons sit at the button's centre, which is why one of them has to start hidden.
  on = &Picture(world, button.Object(), "On", {}, icon, kWhite, onIcon).Object();
  off = &Picture(world, button.Object(), "Off", {}, icon, kMuted, offIcon).Object();
  off->SetActive(false);
  // The caption's centre lies 130 under the button's: 85 for half the circle and 30 for half the
  // text box leave 15 between them. The object gets a name of its own, because Switches later
  // looks up ColorBlindBtnCaption by it.
  Caption(world, card, "Caption", caption, {x, y - 130.0f, 0.0f}).Object().SetName(std::string(name) + "Caption");
}

// Sound, music, vibration, and the tile colours for colour-vision deficiencies.
void Switches(World& world, SwitchPanel& panel, float y, BlockPaletteSetting& palette) {
  // The four centres run from -330 to 330 in steps of 220, which leaves 50 between the 170-wide
  // circles.
  GameObject& card = panel.Object();
  Switch(world, card, panel, "SoundBtn", "SoundBtn", -330.0f, y, "sound-on", "sound-off", "Sound", panel.soundOn,
         panel.soundOf);
  Switch(world, card, panel, "MusicBtn", "MusicBtn", -110.0f, y, "music-on", "music-off", "Music", panel.MusicOn,
         panel.MusicOf);
  Switch(world, card, panel, "VibrationBtn", "VibrationBtn", 110.0f, y, "vibration-on", "vibration-off", "Vibration",
         panel.vibrationOn, panel.vibrationOf);
  // This switch works through a component of its own on the same card, so its button is bound to
  // that component and its icons go into that component's fields, not the panel's.
  auto& colours = card.AddComponent<ColorBlindSwitch>();
  colours.setting = &palette;
  Switch(world, card, colours, "ColorBlindBtn", "ColorBlindBtn", 330.0f, y, "colorblind-on", "colorblind-off",
         "Colour-blind", colours.iconOn, colours.iconOff);
  // The longest caption, drawn a little smaller so that it keeps clear of its neighbour.
  card.Find("ColorBlindBtnCaption")->size.x = 200.0f;
}

// `name` is both the object's name and the operation bound on `target`, so renaming a button here
// also changes what it calls.
engine::Button& Action(World& world, GameObject& card, const char* name, std::string_view caption, float y,
                       engine::Color color, const char* icon, engine::Component& target) {
  engine::Button& button = ButtonObject(world, card, name, caption, {0.0f, y, 0.0f}, kButtonSize, color, icon);
  button.Bind(target, name);
  return button;
}

// A wide button whose icon shows whether usage statistics are recorded (the off icon greyed,
// like the round switches'). Without an analytics client there is nothing to switch.
void AnalyticsRow(World& world, GameObject& card, float y, analytics::AnalyticsClient* client) {
  // The settings rows have fixed heights, so returning here leaves the place at 5 empty between
  // 175 and -165; the rows below do not move up.
  if (!client) return;
  auto& choice = card.AddComponent<AnalyticsSwitch>();
  choice.client = client;
  // Passing an icon makes ButtonObject create the child "Icon", which the next line looks up.
  engine::Button& button = Action(world, card, "AnalyticsBtn", "Usage statistics", y, kBlue, "analytics-on", choice);
  GameObject& on = *button.Object().Find("Icon");
  on.SetName("On");
  // Copying position and size from the first icon puts both in exactly the same place, here 75.4
  // wide at x -212.4.
  GameObject& off = Picture(world, button.Object(), "Off", on.position, on.size, kMuted, "analytics-off").Object();
  off.SetActive(false);
  choice.iconOn = &on;
  choice.iconOff = &off;
}

PausePanel& BuildPausePanel(World& world, GameObject& canvas, BlockPaletteSetting& palette) {
  GameObject& object = ModalPanelObject(world, canvas, "PausePanel", {880.0f, 1200.0f});
  object.mayShow = true;  // a key opens it
  auto& pause = object.AddComponent<PausePanel>();
  pause.animator = &PanelAnimator(object, {"Panel", "Blinking", "Back"}, "ButtonBlinking");
  Label(world, object, "Title", {0.0f, 540.0f, 0.0f}, 80.0f, {800.0f, 120.0f}, "Paused");
  Switches(world, pause, 330.0f, palette);
  engine::Button& resume = Action(world, object, "ResumeBtn", "Resume", 40.0f, kGreen, "play", pause);
  // ButtonObject gives the back key by itself only to an object named CloseBtn, so this button
  // sets it by hand. Both keys then resume the game.
  resume.backKey = true;
  resume.confirmKey = true;
  Action(world, object, "HomeBtn", "Main menu", -130.0f, kBlue, "home", pause);
  Action(world, object, "ReplayBtn", "New game", -300.0f, kCard, "restart", pause);
  return pause;
}

// The card is 1470 high and centred at 40, so its top is at 775. The title at 675 and the switches
// at 465 keep the distances of 100 and 310 that the pause panel has below its own top at 640.
SettingPanel& BuildSettingPanel(World& world, GameObject& canvas, BlockPaletteSetting& palette,
                               analytics::AnalyticsClient* analytics) {
  GameObject& object = ModalPanelObject(world, canvas, "SettingPanel", {880.0f, 1470.0f});
  object.mayShow = true;  // a click opens it
  auto& settings = object.AddComponent<SettingPanel>();
  settings.animator = &PanelAnimator(object, {"Panel", "Blinking", "Back"}, "OnSettingEndPanelAnimation");
  settings.privacyPolicyUrl = TARNVELT_PRIVACY_POLICY_URL;
  settings.supportEmail = TARNVELT_SUPPORT_EMAIL;
  Label(world, object, "Title", {0.0f, 675.0f, 0.0f}, 80.0f, {800.0f, 120.0f}, "Settings");
  Switches(world, settings, 465.0f, palette);
  Action(world, object, "PrivacyPolicyBtn", "Privacy policy", 175.0f, kBlue, "shield", settings);
  AnalyticsRow(world, object, 5.0f, analytics);
  Action(world, object, "SendEmail", "Send feedback", -165.0f, kBlue, "mail", settings);
  Action(world, object, "ResetGame", "Erase progress", -335.0f, kRed, "restart", settings);
  // Object name and operation differ here, so the button is built and bound directly: Action would
  // bind CloseBtn where this needs Close.
  engine::Button& close = ButtonObject(world, object, "CloseBtn", "Done", {0.0f, -525.0f, 0.0f}, kButtonSize, kGreen);
  close.Bind(settings, "Close");
  close.backKey = true;
  close.confirmKey = true;
  return settings;
}

LostProgressPanel& BuildLostProgressPanel(World& world, GameObject& canvas) {
  GameObject& object = ModalPanelObject(world, canvas, "LostProgressPanel", {860.0f, 820.0f});
  auto& confirm = object.AddComponent<LostProgressPanel>();
  confirm.animator = &PanelAnimator(object, {"Panel", "Blinking", "Back"}, "OnPanelEndAnimation");
  Label(world, object, "Title", {0.0f, 330.0f, 0.0f}, 72.0f, {800.0f, 110.0f}, "Start over?");
  engine::Text& line1 = Label(world, object, "Line1", {0.0f, 200.0f, 0.0f}, 42.0f, {780.0f, 70.0f},
                              "Your board, score, coins, counters");
  engine::Text& line2 = Label(world, object, "Line2", {0.0f, 140.0f, 0.0f}, 42.0f, {780.0f, 70.0f},
                              "and settings will be erased.");
  for (engine::Text* line : {&line1, &line2}) {
    line->bold = false;
    line->color = kMuted;
  }
  Action(world, object, "YesBtn", "Yes, erase all", -60.0f, kRed, "restart", confirm);
  // Keys choose the safe answer: nothing is erased by a stray Enter.
  engine::Button& no = Action(world, object, "NoBtn", "No, keep playing", -230.0f, kGreen, "", confirm);
  no.backKey = true;
  no.confirmKey = true;
  return confirm;
}

}  // namespace

// Later panels draw over earlier ones, so the confirmation is built last and lies over the
// settings panel.
void BuildPauseAndSettings(World& world, GameObject& canvas, UiManager& ui, BlockPaletteSetting& palette,
                           analytics::AnalyticsClient* analytics) {
  ui.pausePanel = &BuildPausePanel(world, canvas, palette);
  ui.settingPanel = &BuildSettingPanel(world, canvas, palette, analytics);
  ui.progressLostPanel = &BuildLostProgressPanel(world, canvas);
}

}  // namespace tarnvelt::scene

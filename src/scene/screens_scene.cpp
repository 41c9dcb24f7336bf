#include "board/grid_holder.hpp"
#include "engine/animator.hpp"
#include "engine/audio_source.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/particle_switches.hpp"
#include "feedback/readable_label.hpp"
#include "feedback/sound_manager.hpp"
#include "board/app_constant.hpp"
#include "scene/scene_builders.hpp"
#include "scene/scene_kit.hpp"
#include "scene/sound_list.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/save_notice.hpp"

namespace tarnvelt::scene {

using engine::GameObject;
using engine::World;

namespace {

// A glowing ring over a power-up button and a small hand pointing at it, for the tutorial's
// power-up steps; the ring's picture and pulse are switched on separately.
void TutorialPointer(World& world, engine::Button& button, GameObject*& ring, GameObject*& hand) {
  GameObject& host = button.Object();
  // Children of the button, so a press on them still presses it.
  engine::Image& glow = Picture(world, host, "TutAnim", {}, {430.0f, 196.0f}, engine::Color{1.0f, 0.82f, 0.25f, 0.45f},
                                "", 98.0f);
  glow.SetEnabled(false);
  auto& pulse = glow.Object().AddComponent<engine::Animator>();
  pulse.clips.push_back({"Pulse", 0.9, engine::Animator::Visual::ScalePulse, true, ""});
  pulse.defaultClip = "Pulse";
  pulse.SetEnabled(false);
  glow.Object().scale = {0.7f, 0.7f, 0.7f};
  ring = &glow.Object();
  engine::Image& pointer = Picture(world, host, "TutHand", {70.0f, 100.0f, 0.0f}, {110.0f, 110.0f}, kWhite, "hand");
  pointer.Object().SetActive(false);
  hand = &pointer.Object();
}

void BuildTutorialPointers(World& world, GamePlayPanel& panel) {
  TutorialPointer(world, *panel.hammerBtn, panel.smashTutAnim, panel.smashTutHand);
  TutorialPointer(world, *panel.swapBtn, panel.swapTutAnim, panel.swipeTutHand);
}

}  // namespace

GamePlayPanel& BuildGamePlayPanel(World& world, GameObject& canvas, GridHolder& grid) {
  GameObject& object = Child(world, canvas, "GamePlayPanel", {}, {1080.0f, 1920.0f});
  object.mayShow = true;  // the menu's play button shows it
  auto& panel = object.AddComponent<GamePlayPanel>();
  panel.entryTrigger.clear();

  // The header above the board: coins at the top right, the score centred below them.
  GameObject& coinbar = Picture(world, object, "CoinBar", {330.0f, 868.0f, 0.0f}, {300.0f, 92.0f}, kSoft, "", 46.0f)
                            .Object();
  Picture(world, coinbar, "CoinIcon", {-104.0f, 0.0f, 0.0f}, {72.0f, 72.0f}, kWhite, "coin");
  panel.coinText = &Label(world, coinbar, "CoinText", {30.0f, 0.0f, 0.0f}, 48.0f, {190.0f, 88.0f}, "0");
  panel.coinbar = &coinbar;

  // The score and, while a chain is dragged, the preview of its result in the same place.
  grid.scoreText = &Label(world, object, "ScoreText", {0.0f, 748.0f, 0.0f}, 104.0f, {760.0f, 140.0f}, "0");
  panel.demoTile = &Picture(world, object, "DemoTile", {0.0f, 748.0f, 0.0f}, {132.0f, 132.0f}, kSoft, "", 24.0f);
  panel.demoTileText = &Label(world, panel.demoTile->Object(), "DemoTileText", {}, 54.0f, {114.0f, 132.0f});
  auto& readable = panel.demoTile->Object().AddComponent<ReadableLabel>();
  readable.face = panel.demoTile;
  readable.text = panel.demoTileText;
  panel.demoTile->Object().SetActive(false);

  // The praise badge shows in the header's free corner, left of the score, where it hides
  // none of the board's movement.
  engine::Image& praise = Picture(world, object, "Praise", {-335.0f, 830.0f, 0.0f}, {230.0f, 230.0f}, kWhite);
  praise.Object().AddComponent<SetParticleOff>().time = 1.0f;
  praise.Object().SetActive(false);
  grid.appriciationImg = &praise;

  // Each power-up button carries its icon and, right of it, its price.
  auto powerUp = [&](const char* name, float x, const char* icon, std::string_view price) {
    engine::Button& button = ButtonObject(world, object, name, "", {x, -850.0f, 0.0f}, {290.0f, 130.0f}, kBlue, icon);
    button.Object().Find("Icon")->position.x = -85.0f;
    PriceTagOn(world, button.Object(), price, 45.0f, 150.0f);
    button.Bind(panel, name);
    return &button;
  };
  panel.hammerBtn = powerUp("UseSmashPow", -175.0f, "hammer", AppConstant::smashValue);
  panel.swapBtn = powerUp("UseSwapPow", 175.0f, "swap", AppConstant::swipeValue);
  BuildTutorialPointers(world, panel);

  // The header's buttons: pause and settings at the left, the store beside the coins.
  const engine::Vec2 round{110.0f, 110.0f};
  engine::Button& pause = ButtonObject(world, object, "PauseBtn", "", {-450.0f, 868.0f, 0.0f}, round, kCard, "pause");
  pause.Bind(panel, "PausePanelOn");
  pause.backKey = true;
  engine::Button& settings = ButtonObject(world, object, "SettingBtn", "", {-320.0f, 868.0f, 0.0f}, round, kCard, "settings");
  settings.Bind(panel, "SettingBtn");
  panel.setting = &settings.Object();
  ButtonObject(world, object, "ShopBtn", "", {100.0f, 868.0f, 0.0f}, round, kCard, "store").Bind(panel, "ShopBtn");
  return panel;
}

void BuildSaveNotice(World& world, GameObject& canvas) {
  engine::Text& notice = Label(world, canvas, "SaveNotice", {0.0f, -700.0f, 0.0f}, 34.0f, {900.0f, 60.0f},
                               SaveNotice::kText);
  notice.color = kMuted;
  notice.Object().AddComponent<SaveNotice>();
}

void BuildSoundPlayer(World& world) {
  GameObject& object = world.CreateObject("SoundManager");
  auto& player = object.AddComponent<SoundManager>();
  player.sounds = SoundList();
  GameObject& music = world.CreateObject("BgMusic", &object);
  auto& source = music.AddComponent<engine::AudioSource>();
  source.clip = kMusicClip;
  source.loop = true;
  source.volume = 0.35f;
  source.playOnAwake = AppConstant::isMusicEnabled;
  player.bgmusic = &music;
}

}  // namespace tarnvelt::scene

#include "scene/game_play_scene.hpp"

#include "board/app_constant.hpp"

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/animator.hpp"
#include "engine/audio_source.hpp"
#include "engine/button.hpp"
#include "engine/canvas_scaler.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/line_segment.hpp"
#include "engine/particle_effect.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/main_game.hpp"
#include "feedback/particle_switches.hpp"
#include "feedback/sound_manager.hpp"
#include "scene/block_colors.hpp"
#include "scene/sound_list.hpp"
#include "screens/game_over_panel.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {

using engine::Color;
using engine::GameObject;
using engine::World;

constexpr float kTileSize = 160.0f;
const Color kBackground = Color::FromRgb(0x1b1f3b);
const Color kWhite = Color::FromRgb(0xffffff);
const Color kGold = Color::FromRgb(0xffd23f);

GameObject& Child(World& world, GameObject& parent, const char* name, engine::Vec3 position = {},
                  engine::Vec2 size = {100.0f, 100.0f}) {
  GameObject& object = world.CreateObject(name, &parent);
  object.position = position;
  object.size = size;
  return object;
}

engine::Text& Label(World& world, GameObject& parent, const char* name, engine::Vec3 position,
                    float fontSize, engine::Vec2 size) {
  GameObject& object = Child(world, parent, name, position, size);
  auto& text = object.AddComponent<engine::Text>();
  text.fontSize = fontSize;
  text.bold = true;
  text.color = kWhite;
  return text;
}

// An effect object of a tile: shown by the board, tinted with the tile's colour, and (when
// one-shot) hidden again after its play time so that showing it replays it.
GameObject& Effect(World& world, GameObject& tile, engine::Image& tileImage, const char* name,
                   engine::ParticleEffect::Kind kind, double playTime) {
  GameObject& object = Child(world, tile, name, {}, {kTileSize, kTileSize});
  object.AddComponent<SetParticleEffectColors>().tile = &tileImage;
  auto& effect = object.AddComponent<engine::ParticleEffect>();
  effect.kind = kind;
  effect.playTime = playTime;
  effect.playOnEnable = true;
  if (playTime > 0.0) object.AddComponent<SetParticleOff>().time = static_cast<float>(playTime);
  object.SetActive(false);
  return object;
}

// The tile template: a rounded square with its value label, crown, swap highlight and effects.
GameObject& BuildTileTemplate(World& world, GameObject& parent) {
  GameObject& object = Child(world, parent, "Tile", {}, {kTileSize, kTileSize});
  object.SetActive(false);
  auto& tile = object.AddComponent<Tile>();
  tile.image = &object.AddComponent<engine::Image>();
  tile.image->cornerRadius = 28.0f;

  auto& animator = object.AddComponent<engine::Animator>();
  animator.clips.push_back({"Bounce", 0.2, engine::Animator::Visual::ScalePulse, false, "EndAnimator"});
  animator.triggers.push_back({"Bounce", "Bounce"});
  tile.animator = &animator;

  tile.text = &Label(world, object, "Text", {}, 64.0f, {kTileSize, kTileSize});

  GameObject& king = Child(world, object, "King", {0.0f, 92.0f, 0.0f}, {90.0f, 60.0f});
  tile.kingSPrite = &king.AddComponent<engine::Image>();
  tile.kingSPrite->color = kGold;
  tile.kingSPrite->SetEnabled(false);

  GameObject& swap = Child(world, object, "SwapSelected", {}, {kTileSize + 16.0f, kTileSize + 16.0f});
  tile.swapSelectedSPrite = &swap.AddComponent<engine::Image>();
  tile.swapSelectedSPrite->color = Color{1.0f, 1.0f, 1.0f, 0.35f};
  tile.swapSelectedSPrite->cornerRadius = 34.0f;
  tile.swapSelectedSPrite->SetEnabled(false);

  using Kind = engine::ParticleEffect::Kind;
  engine::Image& face = *tile.image;
  tile.kingTileParticle = &Effect(world, object, face, "KingParticle", Kind::Glow, 0.0);
  tile.removeParticle = &Effect(world, object, face, "RemoveParticle", Kind::Burst, 0.8);
  tile.removeLineParticle = &Effect(world, object, face, "RemoveLineParticle", Kind::Trail, 0.8);
  tile.blockMatchParticle2 = &Effect(world, object, face, "BlockMatchParticle2", Kind::Burst, 0.5);
  tile.blockMatchParticle4 = &Effect(world, object, face, "BlockMatchParticle4", Kind::Burst, 0.6);
  tile.blockMatchParticle8 = &Effect(world, object, face, "BlockMatchParticle8", Kind::Burst, 0.8);
  tile.horizontalTrailParticle = &Effect(world, object, face, "HorizontalTrailParticle", Kind::Trail, 0.5);
  tile.verticleTrailParticle = &Effect(world, object, face, "VerticleTrailParticle", Kind::Trail, 0.5);
  tile.selectedBlockParticle = &Effect(world, object, face, "SelectedBlockParticle", Kind::Glow, 0.0);
  tile.hamerHitParticle = &Effect(world, object, face, "HamerHitParticle", Kind::Burst, 1.2);
  tile.lastBlockParticle = &Effect(world, object, face, "LastBlockParticle", Kind::Burst, 0.8);
  return object;
}

GameObject& BuildLineTemplate(World& world, GameObject& parent) {
  GameObject& object = Child(world, parent, "Line");
  object.SetActive(false);
  object.AddComponent<engine::LineSegment>().width = 26.0f;
  return object;
}

engine::Animator& PanelAnimator(GameObject& panel, const char* idleOperation) {
  auto& animator = panel.AddComponent<engine::Animator>();
  using Visual = engine::Animator::Visual;
  animator.clips = {{"Panel", 0.35, Visual::Pop, false, idleOperation},
                    {"Blinking", 1.2, Visual::ScalePulse, true, ""},
                    {"Back", 0.6, Visual::FadeOut, false, ""}};
  animator.triggers = {{"Panel", "Panel"}, {"Blinking", "Blinking"}, {"Back", "Back"}};
  return animator;
}

engine::Button& ButtonObject(World& world, GameObject& parent, const char* name, const char* caption,
                             engine::Vec3 position, engine::Vec2 size, Color color) {
  GameObject& object = Child(world, parent, name, position, size);
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  image.cornerRadius = 40.0f;
  auto& button = object.AddComponent<engine::Button>();
  Label(world, object, "Text", {}, 56.0f, size).SetText(caption);
  return button;
}

GamePlayPanel& BuildGamePlayPanel(World& world, GameObject& canvas) {
  GameObject& object = Child(world, canvas, "GamePlayPanel", {}, {1080.0f, 1920.0f});
  auto& panel = object.AddComponent<GamePlayPanel>();
  panel.entryTrigger.clear();

  GameObject& coinbar = Child(world, object, "CoinBar", {300.0f, 860.0f, 0.0f}, {340.0f, 100.0f});
  auto& coinBack = coinbar.AddComponent<engine::Image>();
  coinBack.color = Color{1.0f, 1.0f, 1.0f, 0.12f};
  coinBack.cornerRadius = 50.0f;
  GameObject& coinIcon = Child(world, coinbar, "CoinIcon", {-120.0f, 0.0f, 0.0f}, {70.0f, 70.0f});
  auto& coinImage = coinIcon.AddComponent<engine::Image>();
  coinImage.sprite = "coin";
  coinImage.color = kGold;
  panel.coinText = &Label(world, coinbar, "CoinText", {30.0f, 0.0f, 0.0f}, 52.0f, {220.0f, 90.0f});
  panel.coinbar = &coinbar;

  GameObject& demo = Child(world, object, "DemoTile", {0.0f, 660.0f, 0.0f}, {kTileSize, kTileSize});
  panel.demoTile = &demo.AddComponent<engine::Image>();
  panel.demoTile->cornerRadius = 28.0f;
  panel.demoTileText = &Label(world, demo, "DemoTileText", {}, 64.0f, {kTileSize, kTileSize});
  demo.SetActive(false);
  return panel;
}

// A modal panel covers the screen with a dim layer and shows its content on a card.
GameObject& ModalPanelObject(World& world, GameObject& canvas, const char* name, engine::Vec2 cardSize) {
  GameObject& object = Child(world, canvas, name, {}, {1080.0f, 1920.0f});
  object.AddComponent<engine::Image>().color = Color{0.0f, 0.0f, 0.0f, 0.55f};
  GameObject& card = Child(world, object, "Card", {0.0f, 60.0f, 0.0f}, cardSize);
  auto& image = card.AddComponent<engine::Image>();
  image.color = Color::FromRgb(0x2b3060);
  image.cornerRadius = 60.0f;
  return object;
}

GameOverPanel& BuildGameOverPanel(World& world, GameObject& canvas) {
  GameObject& object = ModalPanelObject(world, canvas, "GameOverPanel", {860.0f, 900.0f});
  auto& panel = object.AddComponent<GameOverPanel>();
  panel.animator = &PanelAnimator(object, "OnOutOfPanelEndAnimation");
  panel.lockFlag = &AppConstant::isUiActive;
  Label(world, object, "Title", {0.0f, 390.0f, 0.0f}, 88.0f, {800.0f, 120.0f}).SetText("No moves left");
  Label(world, object, "Message", {0.0f, 260.0f, 0.0f}, 44.0f, {800.0f, 80.0f}).SetText("Start a new game?");
  ButtonObject(world, object, "OnGameRestart", "New game", {0.0f, -240.0f, 0.0f}, {520.0f, 140.0f},
               Color::FromRgb(0x4cb944))
      .Bind(panel, "OnGameRestart");
  object.SetActive(false);
  return panel;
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

void BuildGamePlay(World& world) {
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.size = {1080.0f, 1920.0f};
  canvas.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
  canvas.AddComponent<engine::Image>().color = kBackground;

  GameObject& templates = Child(world, canvas, "Templates");
  templates.SetActive(false);
  GameObject& tileTemplate = BuildTileTemplate(world, templates);
  GameObject& lineTemplate = BuildLineTemplate(world, templates);

  // The controllers and the board stay visible while panels come and go, so their routines
  // live; the board is created first so that it is built before the screens start.
  GameObject& controllers = Child(world, canvas, "Controllers");
  auto& uiManager = controllers.AddComponent<UiManager>();
  controllers.AddComponent<MainGame>();

  GameObject& board = Child(world, canvas, "GridHolder", {0.0f, -300.0f, 0.0f}, {900.0f, 1420.0f});
  GameObject& lines = Child(world, board, "LineParent");
  GameObject& tileParent = Child(world, board, "TileParent");
  // Its horizontal screen position sets the touch target: 1008 px gives a half size of 70.
  GameObject& refTile = Child(world, canvas, "RefTile", {468.0f, 0.0f, 0.0f}, {1.0f, 1.0f});
  auto& grid = board.AddComponent<GridHolder>();

  GamePlayPanel& gamePlayPanel = BuildGamePlayPanel(world, canvas);
  engine::Text& score = Label(world, gamePlayPanel.Object(), "ScoreText", {0.0f, 660.0f, 0.0f}, 110.0f,
                              {800.0f, 160.0f});
  score.SetText("0");
  GameObject& praise = Child(world, gamePlayPanel.Object(), "Praise", {0.0f, 480.0f, 0.0f}, {560.0f, 160.0f});
  auto& praiseImage = praise.AddComponent<engine::Image>();
  praiseImage.color = kGold;
  praise.AddComponent<SetParticleOff>().time = 1.0f;
  praise.SetActive(false);

  GameOverPanel& gameOverPanel = BuildGameOverPanel(world, canvas);

  grid.blockColors = BlockColors();
  grid.blockPrefab = &tileTemplate;
  grid.tileParent = &tileParent;
  grid.lineParent = &lines;
  grid.scoreText = &score;
  grid.RefTile = &refTile;
  grid.line = &lineTemplate;
  grid.appriciation = {"praise-great", "praise-awesome", "praise-superb", "praise-amazing"};
  grid.appriciationImg = &praiseImage;

  uiManager.gamePlayPanel = &gamePlayPanel;
  uiManager.gameOverPanel = &gameOverPanel;

  BuildSoundPlayer(world);
}

}  // namespace

void RegisterGamePlayScene(World& world) { world.RegisterScene(kGamePlayScene, BuildGamePlay); }

}  // namespace tarnvelt

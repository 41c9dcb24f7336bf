#include "scene/game_play_scene.hpp"

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/animator.hpp"
#include "engine/canvas_scaler.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/line_segment.hpp"
#include "engine/particle_effect.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "scene/block_colors.hpp"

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

GameObject& Effect(World& world, GameObject& tile, const char* name,
                   engine::ParticleEffect::Kind kind, double playTime) {
  GameObject& object = Child(world, tile, name, {}, {kTileSize, kTileSize});
  auto& effect = object.AddComponent<engine::ParticleEffect>();
  effect.kind = kind;
  effect.playTime = playTime;
  effect.playOnEnable = true;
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
  tile.kingTileParticle = &Effect(world, object, "KingParticle", Kind::Glow, 0.0);
  tile.removeParticle = &Effect(world, object, "RemoveParticle", Kind::Burst, 0.8);
  tile.removeLineParticle = &Effect(world, object, "RemoveLineParticle", Kind::Trail, 0.8);
  tile.blockMatchParticle2 = &Effect(world, object, "BlockMatchParticle2", Kind::Burst, 0.5);
  tile.blockMatchParticle4 = &Effect(world, object, "BlockMatchParticle4", Kind::Burst, 0.6);
  tile.blockMatchParticle8 = &Effect(world, object, "BlockMatchParticle8", Kind::Burst, 0.8);
  tile.horizontalTrailParticle = &Effect(world, object, "HorizontalTrailParticle", Kind::Trail, 0.5);
  tile.verticleTrailParticle = &Effect(world, object, "VerticleTrailParticle", Kind::Trail, 0.5);
  tile.selectedBlockParticle = &Effect(world, object, "SelectedBlockParticle", Kind::Glow, 0.0);
  tile.hamerHitParticle = &Effect(world, object, "HamerHitParticle", Kind::Burst, 1.2);
  tile.lastBlockParticle = &Effect(world, object, "LastBlockParticle", Kind::Burst, 0.8);
  return object;
}

GameObject& BuildLineTemplate(World& world, GameObject& parent) {
  GameObject& object = Child(world, parent, "Line");
  object.SetActive(false);
  object.AddComponent<engine::LineSegment>().width = 26.0f;
  return object;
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

  // The board and its containers stay visible while panels come and go, so its routines live.
  GameObject& board = Child(world, canvas, "GridHolder", {0.0f, -300.0f, 0.0f}, {900.0f, 1420.0f});
  GameObject& lines = Child(world, board, "LineParent");
  GameObject& tileParent = Child(world, board, "TileParent");
  // Its horizontal screen position sets the touch target: 1008 px gives a half size of 70.
  GameObject& refTile = Child(world, canvas, "RefTile", {468.0f, 0.0f, 0.0f}, {1.0f, 1.0f});

  GameObject& gamePlayPanel = Child(world, canvas, "GamePlayPanel", {}, {1080.0f, 1920.0f});
  engine::Text& score = Label(world, gamePlayPanel, "ScoreText", {0.0f, 700.0f, 0.0f}, 96.0f, {800.0f, 140.0f});
  score.SetText("0");

  auto& grid = board.AddComponent<GridHolder>();
  grid.blockColors = BlockColors();
  grid.blockPrefab = &tileTemplate;
  grid.tileParent = &tileParent;
  grid.lineParent = &lines;
  grid.scoreText = &score;
  grid.RefTile = &refTile;
  grid.line = &lineTemplate;
}

}  // namespace

void RegisterGamePlayScene(World& world) { world.RegisterScene(kGamePlayScene, BuildGamePlay); }

}  // namespace tarnvelt

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/animator.hpp"
#include "engine/clip_rect.hpp"
#include "engine/draw_order.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/line_segment.hpp"
#include "engine/particle_effect.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/particle_switches.hpp"
#include "feedback/readable_label.hpp"
#include "feedback/tile_cue.hpp"
#include "scene/block_colors.hpp"
#include "scene/scene_builders.hpp"
#include "scene/scene_kit.hpp"

namespace tarnvelt::scene {

namespace {

using engine::GameObject;
using engine::World;

// An effect object of a tile: shown by the board, tinted with the tile's colour, and (when
// one-shot) hidden again after its play time so that showing it replays it.
GameObject& Effect(World& world, GameObject& tile, engine::Image& tileImage, const char* name,
                   engine::ParticleEffect::Kind kind, double playTime) {
  GameObject& object = Child(world, tile, name, {}, {kTileSize, kTileSize});
  auto& tint = object.AddComponent<SetParticleEffectColors>();
  tint.tile = &tileImage;
  tint.time = static_cast<float>(playTime);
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
  // Until the board colours it (and for a value above the colouring window, which keeps its
  // colour), a tile wears the neutral face of 1, never a blank white one.
  tile.image->color = BlockColors()[0];

  auto& animator = object.AddComponent<engine::Animator>();
  animator.clips.push_back({"Bounce", 0.2, engine::Animator::Visual::ScalePulse, false, "EndAnimator"});
  animator.triggers.push_back({"Bounce", "Bounce"});
  tile.animator = &animator;

  // A little narrower than the tile, so long short forms shrink before they touch its edges.
  tile.text = &Label(world, object, "Text", {}, 64.0f, {kTileSize - 22.0f, kTileSize});
  // Pips under the number, as on a die, tell a value from its neighbours without colours.
  engine::Image& cue = Picture(world, object, "Cue", {0.0f, -57.0f, 0.0f}, {28.0f, 28.0f},
                               kWhite, TileCue::SpriteFor(1));
  auto& cueSwitch = object.AddComponent<TileCue>();
  cueSwitch.tile = &tile;
  cueSwitch.cue = &cue;
  auto& readable = object.AddComponent<ReadableLabel>();
  readable.face = tile.image;
  readable.text = tile.text;
  readable.mark = &cue;
  // The crown sits in the band above the number, its points just over the top edge.
  tile.kingSPrite = &Picture(world, object, "King", {0.0f, 58.0f, 0.0f}, {60.0f, 60.0f}, kWhite, "crown");
  tile.kingSPrite->SetEnabled(false);
  // The number and the crown stay above the chain's line.
  tile.text->Object().AddComponent<engine::DrawOrder>().order = 1;
  tile.kingSPrite->Object().AddComponent<engine::DrawOrder>().order = 1;
  tile.swapSelectedSPrite = &Picture(world, object, "SwapSelected", {}, {kTileSize + 16.0f, kTileSize + 16.0f},
                                     engine::Color{1.0f, 1.0f, 1.0f, 0.35f}, "", 34.0f);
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
  // A chained tile keeps a pale rim until the chain lets it go.
  tile.selectedBlockParticle = &Effect(world, object, face, "SelectedBlockParticle", Kind::Ring, 0.0);
  tile.hamerHitParticle = &Effect(world, object, face, "HamerHitParticle", Kind::Burst, 1.2);
  tile.lastBlockParticle = &Effect(world, object, face, "LastBlockParticle", Kind::Burst, 0.8);
  return object;
}

GameObject& BuildLineTemplate(World& world, GameObject& parent) {
  GameObject& object = Child(world, parent, "Line");
  object.SetActive(false);
  object.AddComponent<engine::LineSegment>().width = 22.0f;
  return object;
}

}  // namespace

GridHolder& BuildBoard(World& world, GameObject& canvas) {
  GameObject& templates = Child(world, canvas, "Templates");
  templates.SetActive(false);
  GameObject& tileTemplate = BuildTileTemplate(world, templates);
  GameObject& lineTemplate = BuildLineTemplate(world, templates);

  GameObject& board = Child(world, canvas, "GridHolder", {0.0f, -300.0f, 0.0f}, {900.0f, 1420.0f});
  // The tray spans the 5 × 8 cells with a margin; the chain is drawn over the tiles. Tiles
  // dropping in from above and the board's effects show only inside it.
  constexpr engine::Vec3 kTrayCentre{0.0f, 272.5f, 0.0f};
  constexpr engine::Vec2 kTraySize{900.0f, 1425.0f};
  Picture(world, board, "Tray", kTrayCentre, kTraySize, kTray, "", 46.0f);
  auto& clip = board.AddComponent<engine::ClipRect>();
  clip.offset = {kTrayCentre.x, kTrayCentre.y};
  clip.size = kTraySize;
  board.AddComponent<engine::SortingGroup>();
  GameObject& tileParent = Child(world, board, "TileParent");
  GameObject& lines = Child(world, board, "LineParent");
  // Its horizontal screen position sets the touch target: 1008 px gives a half size of 70.
  GameObject& refTile = Child(world, canvas, "RefTile", {468.0f, 0.0f, 0.0f}, {1.0f, 1.0f});

  auto& grid = board.AddComponent<GridHolder>();
  grid.blockColors = BlockColors();
  grid.blockPrefab = &tileTemplate;
  grid.tileParent = &tileParent;
  grid.lineParent = &lines;
  grid.RefTile = &refTile;
  grid.line = &lineTemplate;
  grid.appriciation = {"praise-great", "praise-awesome", "praise-superb", "praise-amazing"};
  return grid;
}

}  // namespace tarnvelt::scene

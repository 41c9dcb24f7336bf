#include "scene/game_play_scene.hpp"

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/canvas_scaler.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/world.hpp"
#include "feedback/main_game.hpp"
#include "feedback/resulotion_manager.hpp"
#include "scene/block_colors.hpp"
#include "scene/scene_builders.hpp"
#include "scene/scene_kit.hpp"
#include "screens/block_palette_setting.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {

void BuildGamePlay(engine::World& world, const GameServices& services) {
  engine::GameObject& canvas = world.CreateObject("Canvas");
  canvas.size = {1080.0f, 1920.0f};
  auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
  scaler.matchWidthOrHeight = 0.5f;
  canvas.AddComponent<engine::Image>().color = scene::kBackground;

  // The controllers and the board stay visible while panels come and go, so their routines
  // live; the board comes before the screens so that it is built when they start.
  engine::GameObject& controllers = scene::Child(world, canvas, "Controllers");
  auto& ui = controllers.AddComponent<UiManager>();
  controllers.AddComponent<MainGame>();
  if (services.ads) scene::BuildAdController(controllers, *services.ads);
  GridHolder& grid = scene::BuildBoard(world, canvas);
  auto& palette = controllers.AddComponent<BlockPaletteSetting>();
  palette.grid = &grid;
  palette.standardColors = BlockColors();
  palette.colorBlindColors = &ColorBlindBlockColors;
  auto& fit = canvas.AddComponent<ResulotionManager>();
  fit.canvas = &scaler;
  fit.line = grid.lineParent;
  // Drawn in this order: each screen over the ones before it. The game screen waits under
  // the menu, hidden, so its end check runs when the player enters it with the board built.
  ui.gamePlayPanel = &scene::BuildGamePlayPanel(world, canvas, grid);
  ui.gamePlayPanel->Object().SetActive(false);
  scene::BuildTutorialOverlay(world, canvas, grid.Object(), ui);
  scene::BuildProgressionPanels(world, canvas, ui);
  scene::BuildInterstitialCountdown(world, canvas, ui);
  scene::BuildFrontScreens(world, canvas, ui);
  ui.mainmenuPanel->playAtOnce = services.startInPlay;
  scene::BuildPauseAndSettings(world, canvas, ui, palette, services.analytics);
  scene::BuildFadeCanvas(world, canvas, ui);
  scene::BuildLoading(world, canvas, ui);
  scene::BuildSaveNotice(world, canvas);
  scene::BuildSoundPlayer(world);
  if (services.analytics) scene::BuildAnalytics(world, *services.analytics);
}

}  // namespace

void RegisterGamePlayScene(engine::World& world, GameServices services) {
  world.RegisterScene(kGamePlayScene, [services](engine::World& w) { BuildGamePlay(w, services); });
}

}  // namespace tarnvelt

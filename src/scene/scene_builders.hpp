#pragma once

namespace ads {
class AdSdk;
}
namespace analytics {
class AnalyticsClient;
}
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace tarnvelt {
class BlockPaletteSetting;
class GamePlayPanel;
class GridHolder;
class UiManager;
}  // namespace tarnvelt

// The parts of the scene "GamePlay", each building its objects under the canvas.
namespace tarnvelt::scene {

// The tile and line templates, the board and its containers.
GridHolder& BuildBoard(engine::World& world, engine::GameObject& canvas);
// The game screen around the board, with the score label the board writes.
GamePlayPanel& BuildGamePlayPanel(engine::World& world, engine::GameObject& canvas, GridHolder& grid);
// Milestones, the removal, the power-up offer, the mode panels and the game-over panel,
// registered with the screen controller.
void BuildProgressionPanels(engine::World& world, engine::GameObject& canvas, UiManager& ui);
// The ad controller with the scene's ad unit ids and first interstitial delay.
void BuildAdController(engine::GameObject& controllers, ads::AdSdk& sdk);
// The 3-2-1 notice before an in-play interstitial, registered with the screen controller.
void BuildInterstitialCountdown(engine::World& world, engine::GameObject& canvas, UiManager& ui);
// The analytics component, a root object of its own that survives reloads.
void BuildAnalytics(engine::World& world, analytics::AnalyticsClient& client);
// The sound player, a root object of its own that survives reloads.
void BuildSoundPlayer(engine::World& world);
// The tutorial overlay over the game screen, its hand in the frame of `board`.
void BuildTutorialOverlay(engine::World& world, engine::GameObject& canvas, const engine::GameObject& board,
                          UiManager& ui);
// The main menu (hidden until the loading cover hands over), the profile, the store, the
// daily bonus and the rating prompt.
void BuildFrontScreens(engine::World& world, engine::GameObject& canvas, UiManager& ui);
// Pause, settings and the confirmation before all progress is erased.
// `palette`: the colour-blind switch on both panels turns it. `analytics` (may be null): the
// settings panel's usage-statistics switch turns it.
void BuildPauseAndSettings(engine::World& world, engine::GameObject& canvas, UiManager& ui, BlockPaletteSetting& palette,
                           analytics::AnalyticsClient* analytics);
// The fade between tutorial steps.
void BuildFadeCanvas(engine::World& world, engine::GameObject& canvas, UiManager& ui);
// The loading cover in front of everything; it hands over to the main menu.
void BuildLoading(engine::World& world, engine::GameObject& canvas, UiManager& ui);
// The line that says when progress cannot be saved, over everything else.
void BuildSaveNotice(engine::World& world, engine::GameObject& canvas);

}  // namespace tarnvelt::scene

// The guided first game: its steps, the overlay with the heading, the description and the
// hand, and the fade between steps.
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "scene/scene_builders.hpp"
#include "scene/scene_kit.hpp"
#include "screens/ui_manager.hpp"
#include "tutorial/fade_cover.hpp"
#include "tutorial/tutorial_manager.hpp"

namespace tarnvelt::scene {

namespace {

using engine::GameObject;
using engine::World;
using Visual = engine::Animator::Visual;

// Board indices are column × 8 + row, rows counted from the bottom; values are exponents.
std::vector<Tutorial> TutorialSteps() {
  std::vector<Tutorial> steps(5);
  steps[0].name = "First chain";
  steps[0].headingText = "Link equal numbers";
  steps[0].descriptionText = "Drag from one 2 to the other and let go.";
  steps[0].blockToShownIds = {19, 20};
  steps[0].blockValueToShow = {1, 1};
  steps[0].handPosToMove = {19, 20};

  steps[1].name = "Longer chain";
  steps[1].headingText = "Keep the chain going";
  steps[1].descriptionText = "Go on with an equal tile or its double.";
  steps[1].blockToShownIds = {11, 19, 27};
  steps[1].blockValueToShow = {1, 1, 2};
  steps[1].handPosToMove = {11, 19, 27};

  steps[2].name = "Diagonal chain";
  steps[2].headingText = "Diagonals count too";
  steps[2].descriptionText = "Link all five tiles: 4, 4, 8, 8, 16.";
  steps[2].blockToShownIds = {12, 19, 26, 27, 28};
  steps[2].blockValueToShow = {2, 2, 3, 3, 4};
  steps[2].handPosToMove = {12, 19, 26, 27, 28};

  steps[3].name = "Hammer";
  steps[3].headingText = "The hammer";
  steps[3].descriptionText = "Press the hammer, then tap the 2.";
  steps[3].isSmashPowerTut = true;
  steps[3].blockToShownIds = {18, 19, 20};
  steps[3].blockValueToShow = {3, 1, 3};
  steps[3].handPosToMove = {19};

  steps[4].name = "Swap";
  steps[4].headingText = "The swap";
  steps[4].descriptionText = "Press swap, then tap two tiles.";
  steps[4].isSwapPowerTut = true;
  steps[4].blockToShownIds = {18, 19, 27};
  steps[4].blockValueToShow = {4, 5, 4};
  steps[4].handPosToMove = {19, 27};
  return steps;
}

}  // namespace

void BuildTutorialOverlay(World& world, GameObject& canvas, const GameObject& board, UiManager& ui) {
  GameObject& object = Child(world, canvas, "TutorialManager", {}, {1080.0f, 1920.0f});
  auto& overlay = object.AddComponent<TutorialManager>();
  overlay.tutorials = TutorialSteps();
  // In the upper rows of the tray, which no step uses.
  overlay.headingText = &Label(world, object, "HeadingText", {0.0f, 560.0f, 0.0f}, 66.0f, {860.0f, 90.0f});
  overlay.descriptionText = &Label(world, object, "DescriptionText", {0.0f, 480.0f, 0.0f}, 40.0f, {860.0f, 60.0f});
  overlay.descriptionText->bold = false;
  overlay.descriptionText->color = kMuted;

  // The hand moves in the board's frame, so a tile's position is where it points.
  // The picture hangs below right of the hand's origin, so the fingertip is at the tile.
  GameObject& frame = Child(world, object, "BoardFrame", board.position);
  GameObject& hand = Child(world, frame, "Hand", {}, {150.0f, 150.0f});
  Picture(world, hand, "Picture", {18.0f, -62.0f, 0.0f}, {150.0f, 150.0f}, kWhite, "hand");
  auto& pulse = hand.AddComponent<engine::Animator>();
  pulse.clips.push_back({"Tap", 0.8, Visual::ScalePulse, true, ""});
  pulse.defaultClip = "Tap";
  pulse.SetEnabled(false);
  hand.SetActive(false);
  overlay.hand = &hand;
  object.SetActive(false);
  ui.tutorialManager = &overlay;
}

void BuildFadeCanvas(World& world, GameObject& canvas, UiManager& ui) {
  engine::Image& cover = Picture(world, canvas, "FadeCanvas", {}, {1080.0f, 1920.0f}, kBackground);
  auto& animator = cover.Object().AddComponent<engine::Animator>();
  animator.clips.push_back({"In", 0.6, Visual::FadeIn, false, "CoverEnd"});
  animator.clips.push_back({"Out", 0.4, Visual::FadeOut, false, "OutEnd"});
  animator.triggers.push_back({"In", "In"});
  animator.triggers.push_back({"Out", "Out"});
  cover.Object().AddComponent<FadeCover>().animator = &animator;
  cover.Object().SetActive(false);
  ui.fadeCanvas = &cover.Object();
}

}  // namespace tarnvelt::scene

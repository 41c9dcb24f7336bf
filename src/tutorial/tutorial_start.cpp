// The guided first game: the routine that stages each step, the hand that shows the move,
// the release gate that holds back a chain until it has the step's length, and the reset of
// every pointer between steps.
#include <algorithm>
#include <cstddef>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/ui_manager.hpp"
#include "tutorial/tutorial_manager.hpp"

namespace tarnvelt {

namespace {
constexpr int kMaxDemonstrations = 10;
constexpr double kHandStepSeconds = 0.45;
constexpr double kHandGlideSeconds = 0.6;
// The hand's fingertip rests on a power-up step's tile from above right.
constexpr engine::Vec3 kFingerOffset{75.0f, 75.0f, 0.0f};

UiManager* Ui() { return UiManager::uiManager; }

TutorialManager* Overlay() { return Ui() ? Ui()->tutorialManager : nullptr; }

GamePlayPanel* GameScreen() { return Ui() ? Ui()->gamePlayPanel : nullptr; }

void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// A button highlight: its picture and its animation are switched separately.
void SwitchHighlight(engine::GameObject* highlight, bool on) {
  if (!highlight) return;
  if (auto* image = highlight->GetComponent<engine::Image>()) image->SetEnabled(on);
  if (auto* animator = highlight->GetComponent<engine::Animator>()) animator->SetEnabled(on);
}

void SwitchHandAnimation(engine::GameObject* hand, bool on) {
  if (auto* animator = hand ? hand->GetComponent<engine::Animator>() : nullptr) animator->SetEnabled(on);
}

void SetScale(engine::GameObject* object, float scale) {
  if (object) object->scale = {scale, scale, scale};
}
}  // namespace

Tutorial* GridHolder::CurrentTutorial() const {
  TutorialManager* overlay = Overlay();
  if (!overlay || currTutorialNum < 0 || currTutorialNum >= static_cast<int>(overlay->tutorials.size())) {
    return nullptr;
  }
  return &overlay->tutorials[static_cast<std::size_t>(currTutorialNum)];
}

// The hand lives in the board's frame, so a tile's position is where it points.
engine::Vec3 GridHolder::TutorialTilePosition(int index) const {
  const Tile* tile = index >= 0 && index < kTileCount ? tiles[static_cast<std::size_t>(index)] : nullptr;
  return tile ? tile->Object().position : engine::Vec3{};
}

void GridHolder::PowerUpTutorialCheck() {
  GamePlayPanel* screen = GameScreen();
  TutorialManager* overlay = Overlay();
  engine::GameObject* hand = overlay ? overlay->hand : nullptr;
  if (screen) {
    SwitchHighlight(screen->swapTutAnim, false);
    SwitchHighlight(screen->smashTutAnim, false);
  }
  SwitchHandAnimation(hand, false);
  SetShown(hand, false);
  if (screen) {
    SetShown(screen->swipeTutHand, false);
    SetShown(screen->smashTutHand, false);
  }
  SetScale(hand, 1.0f);
  if (screen) {
    SetScale(screen->swapTutAnim, 0.7f);
    SetScale(screen->smashTutAnim, 0.7f);
  }
}

void GridHolder::GlideHand() {
  TutorialManager* overlay = Overlay();
  Tutorial* step = CurrentTutorial();
  if (!ishandLerp || !overlay || !overlay->hand || !step) return;
  if (currHandPos < 0 || currHandPos >= static_cast<int>(step->handPosToMove.size())) return;
  engine::Vec3 target = TutorialTilePosition(step->handPosToMove[static_cast<std::size_t>(currHandPos)]);
  // A fresh 0.6 s glide every frame from where the hand is, of which each frame covers its
  // first step: the hand slows as it nears the tile.
  engine::Vec3& at = overlay->hand->position;
  const float share = std::min(1.0f, static_cast<float>(GetWorld().DeltaTime() / kHandGlideSeconds));
  at.x += (target.x - at.x) * share;
  at.y += (target.y - at.y) * share;
}

void GridHolder::TutorialReleaseGate() {
  int& n = selectedTiles;
  Tutorial* step = CurrentTutorial();
  if (n < 1 || InNormalPlay() || !step) return;
  const int wanted = static_cast<int>(step->blockToShownIds.size());
  if (n != wanted) {
    TileNotMatch(n);
    Unclick(selectedTempval[static_cast<std::size_t>(n - 1)]);
    --n;
    if (!lineCheck.empty()) lineCheck.pop_back();
    return;
  }
  GetWorld().Prefs().SetInt(AppConstant::isCurrTutorialEnded, 1);
  click = false;
  tutorialPressed = false;
  isCurrTutorialComp = true;
}

// Shows only the step's tiles, with the step's values. Its ids are walked in order, so an
// id smaller than the one before it ends the matching.
void GridHolder::SetOutTutorialTiles(const Tutorial& step) {
  currBlockNum = 0;
  const std::size_t shown = step.blockToShownIds.size();
  for (int x = 0; x < kTileCount; ++x) {
    Tile* tile = tiles[static_cast<std::size_t>(x)];
    if (!tile) continue;
    const auto cursor = static_cast<std::size_t>(currBlockNum);
    if (cursor < shown && x == step.blockToShownIds[cursor] && cursor < step.blockValueToShow.size()) {
      tile->SetNum("", step.blockValueToShow[cursor]);
      tile->Object().SetActive(true);
      ++currBlockNum;
    } else {
      tile->Object().SetActive(false);
    }
  }
  SetTilesColors();
}

engine::Routine GridHolder::StartTutorial() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  TutorialManager* overlay = Overlay();
  GamePlayPanel* screen = GameScreen();
  engine::GameObject* hand = overlay ? overlay->hand : nullptr;
  const std::size_t stepCount = overlay ? overlay->tutorials.size() : 0;

  SetShown(tileParent, false);
  co_await engine::WaitSeconds(0.1);

  SetShown(tileParent, true);
  if (Ui() && Ui()->mainmenuPanel) Ui()->mainmenuPanel->Hide();
  if (overlay) overlay->Object().SetActive(true);
  prefs.SetInt(AppConstant::tempSumValue, 2);
  prefs.SetInt(AppConstant::gameCoinsCount, 300);
  AppConstant::isUiActive = false;
  tutorialPressed = true;

  for (std::size_t i = 0; i < stepCount; ++i) {
    Tutorial& step = overlay->tutorials[i];
    currTutorialNum = static_cast<int>(i);
    tutorialPressed = true;
    isCurrTutorialComp = false;
    if (overlay->headingText) overlay->headingText->SetText(step.headingText);
    if (overlay->descriptionText) overlay->descriptionText->SetText(step.descriptionText);
    SetOutTutorialTiles(step);

    if (step.isSwapPowerTut || step.isSmashPowerTut) {
      const bool swap = step.isSwapPowerTut;
      if (screen) {
        SwitchHighlight(swap ? screen->swapTutAnim : screen->smashTutAnim, true);
        SetShown(swap ? screen->swipeTutHand : screen->smashTutHand, true);
      }
      co_await engine::WaitUntil([&step] { return step.isPowerButtonClick; });
      co_await engine::WaitSeconds(0.3);

      // The pointer phase: releases are the power-up's taps now.
      ishandLerp = false;
      tutorialPressed = false;
      auto pointAt = [&](std::size_t entry) {
        if (!hand || entry >= step.handPosToMove.size()) return;
        hand->position = TutorialTilePosition(step.handPosToMove[entry]) + kFingerOffset;
        hand->SetActive(true);
        SwitchHandAnimation(hand, true);
      };
      pointAt(0);
      if (swap) {
        co_await engine::WaitUntil([&step] { return step.isFirstSwapClick; });
        SetShown(hand, false);
        co_await engine::WaitSeconds(0.3);
        pointAt(1);
      }
    } else {
      co_await engine::WaitSeconds(0.75);
      const int length = static_cast<int>(step.blockToShownIds.size());
      for (int shown = 0; shown < kMaxDemonstrations && !isCurrTutorialComp;) {
        if (hand && !step.handPosToMove.empty()) {
          hand->position = TutorialTilePosition(step.handPosToMove[0]);
          hand->SetActive(true);
        }
        for (int p = 0; p < length && !isCurrTutorialComp; ++p) {
          if (currHandPos + 1 != length) ++currHandPos;
          ishandLerp = true;
          co_await engine::WaitSeconds(kHandStepSeconds);
          ishandLerp = false;
          ++currHandPosFirst;
        }
        SetShown(hand, false);
        currHandPos = 0;
        currHandPosFirst = 0;
        ++shown;
        if (shown < kMaxDemonstrations) co_await engine::WaitSeconds(0.75);
      }
    }

    co_await engine::WaitUntil([&prefs] { return prefs.GetInt(AppConstant::isCurrTutorialEnded) == 1; });
    PowerUpTutorialCheck();
    co_await engine::WaitSeconds(0.25);
    SetShown(Ui() ? Ui()->fadeCanvas : nullptr, true);
    co_await engine::WaitSeconds(0.65);
    DiscardTiles();
    if (i + 1 < stepCount) TempFun();
    currBlockNum = 0;
    prefs.SetInt(AppConstant::isCurrTutorialEnded, 0);
  }

  // Finished. The random board is drawn while no game is marked in progress, so its spawn
  // range starts from the new-game range whatever the steps left behind.
  prefs.SetInt(AppConstant::isStartTutorial, 1);
  if (overlay) {
    for (Tutorial& step : overlay->tutorials) {
      step.isSwapPowerTut = false;
      step.isSmashPowerTut = false;
      step.isFirstSwapClick = false;
      step.isPowerButtonClick = false;
    }
  }
  DiscardTiles();
  TempFun();
  prefs.SetInt(AppConstant::isStartFromZero, 1);
  if (screen) screen->Show();
  if (overlay) overlay->Object().SetActive(false);
  co_await engine::WaitSeconds(0.5);
  Invoke("SaveData", 0.5);
  if (Ui()) Ui()->UpdateCoin();
}

void GridHolder::DiscardTiles() {
  for (Tile*& tile : tiles) {
    if (tile) GetWorld().Destroy(tile->Object());
    tile = nullptr;
  }
}

}  // namespace tarnvelt

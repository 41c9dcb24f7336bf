// A release in a power-up mode: the hammer's hit, the swap's two taps, and their payment.
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "board/tile.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"
#include "progression/power_up_panel.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"
#include "tutorial/tutorial.hpp"

namespace tarnvelt {

namespace {
void SetHighlight(Tile* tile, bool shown) {
  if (tile && tile->swapSelectedSPrite) tile->swapSelectedSPrite->SetEnabled(shown);
}

void ShowButton(engine::Button* button, bool shown) {
  if (button) button->Object().SetActive(shown);
}

void SetInteractable(engine::Button* button, bool interactable) {
  if (button) button->interactable = interactable;
}

}  // namespace

// The price is owed from the moment the power-up acts, and counts as spent from then on, so
// an offer opened before the charge cannot sell the same coins twice. How it was paid (coins
// or a rewarded ad) is settled now too: a later ad payment belongs to the next power-up.
void GridHolder::BeginCharge(std::string_view priceKey, bool normalPlay) {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  pendingCharge = !AppConstant::isWatchAdUsingPowerUp && normalPlay ? ReadStored(prefs, priceKey, kPriceRange) : 0;
  AppConstant::isWatchAdUsingPowerUp = false;
}

void GridHolder::CompleteCharge() {
  AddStored(GetWorld().Prefs(), AppConstant::gameCoinsCount, -std::int64_t{pendingCharge}, kCoinRange);
  pendingCharge = 0;
  if (UiManager::uiManager) UiManager::uiManager->UpdateCoin();
}

// A tap that starts no animation ends here; with a mode still armed the tile lets go.
void GridHolder::TapEnding() {
  if (AnyPowerUpMode()) {
    Unclick(selectedTempval[0]);
    if (InNormalPlay()) PlaySound("TileBack");
  }
  selectedTiles = 0;
}

void GridHolder::MarkPowerUpStepDone(bool Tutorial::*stepKind) {
  const Tutorial* step = CurrentTutorial();
  if (!step || !(step->*stepKind)) return;
  GetWorld().Prefs().SetInt(AppConstant::isCurrTutorialEnded, 1);
  isCurrTutorialComp = true;
}

engine::Routine GridHolder::PowerUpTap() {
  const int tapped = selectedTempval[0];
  const bool normalPlay = InNormalPlay();
  UiManager* ui = UiManager::uiManager;
  GamePlayPanel* screen = ui ? ui->gamePlayPanel : nullptr;
  engine::Button* hammerBtn = screen ? screen->hammerBtn : nullptr;
  engine::Button* swapBtn = screen ? screen->swapBtn : nullptr;

  if (tileIndex != tapped) {
    // Off the board, or the finger slid off the tile: the tap is void, the mode stays.
    Unclick(tapped);
    if (tileIndex >= 0 && normalPlay) PlaySound("TileBack");
    selectedTiles = 0;
    co_return;
  }
  Tile& tile = *tiles[tapped];

  if (usingHamer) {
    if (tile.num == highestValue) {
      engine::Log::Info("kingValue Can't be destroyed");
      TapEnding();
      co_return;
    }
    usingHamer = false;
    BeginCharge(AppConstant::smashValue, normalPlay);
    AppConstant::isClickAnim = false;
    GetWorld().Tweens().Shake(tile.Object(), {.seconds = 1.2, .strength = {12.0f, 9.0f, 9.0f}, .vibrato = 25});
    SwitchEffect(tile.hamerHitParticle, true);
    co_await engine::WaitSeconds(1.2);

    PlaySound("HammerHit");
    const Tutorial* step = CurrentTutorial();
    CollapseAndRefill(-1, step && step->isSmashPowerTut);  // the hit tile is the only one marked
    for (int s = 0; s < kTileCount; ++s) MoveDown(s, destTile[s]);
    Invoke("SaveData", 0.5);
    ShowButton(hammerBtn, true);
    SetInteractable(swapBtn, true);
    if (ui && ui->hamerPowerPanel) ui->hamerPowerPanel->SetActive(false);
    if (screen) screen->Show();
    SetTilesColors();
    Unclick(selectedTempval[0]);
    co_await engine::WaitSeconds(1.0);

    CompleteCharge();
    MarkPowerUpStepDone(&Tutorial::isSmashPowerTut);
    AppConstant::isClickAnim = true;
    TapEnding();
    co_return;
  }

  if (usingSwap1st) {
    selectToSwipTile = &tile;
    x = tile.num;
    usingSwap1st = false;
    usingSwap2nd = true;
    Unclick(tapped);
    SetHighlight(&tile, true);
    if (Tutorial* step = CurrentTutorial(); step && step->isSwapPowerTut) step->isFirstSwapClick = true;
    PlaySound("ButtonClick");
    TapEnding();
    co_return;
  }

  if (usingSwap2nd) {
    if (normalPlay && &tile == selectToSwipTile) {
      // The same tile again cancels; the next poll then treats the tile as a plain tap.
      GetWorld().Tweens().Shake(tile.Object(), {.seconds = 1.0, .strength = {10.0f, 5.0f, 5.0f}, .vibrato = 15});
      co_await engine::WaitSeconds(1.0);
      if (ui && ui->swapPowerPanel) {
        if (auto* panel = ui->swapPowerPanel->GetComponent<PowerUpPanel>()) panel->CloseBtn();
      }
      co_return;
    }
    BeginCharge(AppConstant::swipeValue, normalPlay);
    Tile& first = *selectToSwipTile;
    for (Tile* swapped : {&first, &tile}) {
      engine::GameObject& object = swapped->Object();
      GetWorld().Tweens().Scale(object, {0.0f, 0.0f, 0.0f}, 0.25, engine::Ease::Linear, [this, target = &object] {
        GetWorld().Tweens().Scale(*target, {1.0f, 1.0f, 1.0f}, 0.25, engine::Ease::Linear);
      });
    }
    SetHighlight(&tile, true);
    PlaySound("Swipe");
    co_await engine::WaitSeconds(0.25);

    SetHighlight(&first, false);
    SetHighlight(&tile, false);
    engine::BigInteger secondValue = tile.num;
    CalculateExponent(engine::ToDecimal(secondValue));
    first.SetNum("", checkerPowVal);
    CalculateExponent(engine::ToDecimal(x));
    tile.SetNum("", checkerPowVal);
    Unclick(selectedTempval[0]);
    ShowButton(swapBtn, true);
    SetInteractable(hammerBtn, true);
    usingSwap1st = false;
    usingSwap2nd = false;
    CompleteCharge();
    MarkPowerUpStepDone(&Tutorial::isSwapPowerTut);
    if (ui && ui->swapPowerPanel) ui->swapPowerPanel->SetActive(false);
    if (screen) screen->Show();
    KingValue();
    SetTilesColors();
    Invoke("SaveData", 0.5);
    TapEnding();
  }
}

}  // namespace tarnvelt

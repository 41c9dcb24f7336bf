// The routines that fill the milestone panels: the highest block and the double-it offer.
#include <algorithm>
#include <cmath>
#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"
#include "progression/double_block_panel.hpp"
#include "progression/highest_block_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

void GridHolder::PlayLevelSound() {
  // Builds a sound name from a random number, for example "Level3".
  PlaySound("Level" + std::to_string(matchTileSoundsRandom.Range(0, 7)));
}

void GridHolder::TintWithValue(engine::Image* image, const engine::BigInteger& value) const {
  TintWithExponent(image, engine::PowerOfTwoExponent(value));
}

void GridHolder::TintWithExponent(engine::Image* image, std::optional<long> exponent) const {
  // A value that is not a power of two has no exponent, and one past the end of blockColors has no
  // colour; in both cases the image keeps its present colour. With 20 colours, exponent 19 is the
  // last one tinted.
  if (image && exponent && *exponent < static_cast<long>(blockColors.size())) {
    image->color = blockColors[static_cast<std::size_t>(*exponent)];
  }
}

void GridHolder::ShowShortForm(engine::Text* text, const engine::BigInteger& value) {
  if (text) text->SetText(ConvertLargeNumber(value));
}

// Waits, then shows the panel and fills it from checkerPowVal. For exponent 12 the three texts
// stand for 2048, 4096 and 8192.
engine::Routine GridHolder::ShowHighestBlockPanel(double t) {
  co_await engine::WaitSeconds(t);
  PlayLevelSound();
  HighestBlockPanel* panel = UiManager::uiManager ? UiManager::uiManager->highestBlockPanel : nullptr;
  if (panel) panel->Show();
  const std::int32_t p = checkerPowVal;
  const engine::BigInteger cur = PowerOfTwo(p);
  if (panel) {
    TintWithValue(panel->currBlock, cur);
    ShowShortForm(panel->highestBlockText, cur);
    ShowShortForm(panel->previousBlockText, PowerOfTwo(p - 1));
    ShowShortForm(panel->nextBlockText, PowerOfTwo(p + 1));
  }
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  // Taken before the gift so that the difference gives the amount for the panel: 100 before and
  // 142 after shows "+42".
  const std::int32_t before = ReadStored(prefs, AppConstant::gameCoinsCount, kCoinRange);
  AddStored(prefs, AppConstant::gameCoinsCount, generateRandomGems.Range(40, 45), kCoinRange);
  // The panel says what the player got: the amount actually added (a full purse takes less).
  const std::int32_t added = prefs.GetInt(AppConstant::gameCoinsCount) - before;
  if (panel && panel->gemText) panel->gemText->SetText("+" + std::to_string(added));
  if (UiManager::uiManager) UiManager::uiManager->UpdateCoin();
  // The milestone check recalculates checkerPowVal only while this flag is clear, so the flag is
  // lowered after the exponent has been used.
  AppConstant::isBlockValPanelActive = false;
  checkerPowVal = 0;
}

engine::Routine GridHolder::ShowDoubleItPanel(double t) {
  co_await engine::WaitSeconds(t);
  DoubleBlockPanel* panel = UiManager::uiManager ? UiManager::uiManager->doubleItPanel : nullptr;
  if (panel) panel->Show();
  const std::int32_t p = checkerPowVal;
  // The offer spans one exponent: 10 shows 1024 turning into 2048.
  const engine::BigInteger cur = PowerOfTwo(p);
  const engine::BigInteger next = PowerOfTwo(p + 1);
  if (panel) {
    TintWithValue(panel->currBlock, cur);
    TintWithValue(panel->nextBlock, next);
    ShowShortForm(panel->currHighestBlockText, cur);
    ShowShortForm(panel->nextHighestBlockText, next);
    if (panel->gemBuyText) panel->gemBuyText->SetText(std::to_string(generateRandomGems.Range(120, 165)));
  }
  AppConstant::isBlockValPanelActive = false;
  checkerPowVal = 0;
}

// The caller must set doubleChekervalue to the tile's exponent and pass a valid index into tiles,
// since neither is checked here.
engine::Routine GridHolder::DoubleNumValue(int x, double t) {
  AppConstant::isBlockValPanelActive = true;
  co_await engine::WaitSeconds(t);
  if (UiManager::uiManager && UiManager::uiManager->doubleItPanel) UiManager::uiManager->doubleItPanel->Hide();
  const int d = doubleChekervalue;
  // Adding one to the exponent doubles the value, so 5 becomes 6 and 32 becomes 64. At
  // kLargestTileExponent the tile keeps its value.
  const std::int32_t doubled = std::min(d + 1, kLargestTileExponent);
  tiles[x]->SetNum("", doubled);
  KingValue();
  SetTilesColors();
  // Set by hand because the check below skips its own calculation while isBlockValPanelActive is
  // true.
  checkerPowVal = doubled;
  CheckHighestAndLowestTileNumber();
  doubleChekervalue = 0;
  doubleTileIndex = 0;
  SaveData();
  AppConstant::isBlockValPanelActive = false;
}

}  // namespace tarnvelt

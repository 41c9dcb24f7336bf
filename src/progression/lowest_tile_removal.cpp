// A lowest-tile removal: three stages on the removal panel, then every tile of the old
// lowest value is replaced by a fresh spawn.
#include <cmath>
#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/number_names.hpp"
#include "board/stored_numbers.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/preference_store.hpp"
#include "engine/text.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"
#include "progression/remove_tile_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {
// Pause between sending one page's items out and bringing the next page's in.
constexpr double kPageTurnSeconds = 0.85;

// The first page's news: what the power-ups cost from now on.
std::string NewPricesText(const engine::PreferenceStore& prefs) {
  // Reads the prices back from the store, so it must be called after they have been raised.
  const std::int32_t smash = prefs.GetInt(AppConstant::smashValue);
  const std::int32_t swap = prefs.GetInt(AppConstant::swipeValue);
  if (smash == swap) return "Power-ups now cost " + std::to_string(smash);
  return "Hammer now costs " + std::to_string(smash) + ", swap " + std::to_string(swap);
}
}  // namespace

// Fills one page. An empty detail clears the line left by the page before, and a missing panel
// makes the call do nothing.
void GridHolder::ShowRemovalStage(const engine::BigInteger& value, const char* title, const char* description,
                                  const std::string& detail) {
  RemoveTilePanel* panel = UiManager::uiManager ? UiManager::uiManager->removeTilePanel : nullptr;
  if (!panel) return;
  ShowShortForm(panel->highestNumText, value);
  TintWithValue(panel->block, value);
  if (panel->titleText) panel->titleText->SetText(title);
  if (panel->descriptionText) panel->descriptionText->SetText(description);
  ShowRemovalDetail(detail);
}

void GridHolder::ShowRemovalDetail(const std::string& detail) {
  RemoveTilePanel* panel = UiManager::uiManager ? UiManager::uiManager->removeTilePanel : nullptr;
  if (panel && panel->detailText) panel->detailText->SetText(detail);
}

// The player paces this routine: each page sets panelCount, then waits for the flag that the
// panel's CloseBtn raises for that page number. The caller sets isBlockValPanelActive beforehand,
// which stops the milestone check from recalculating checkerPowVal during the first wait.
engine::Routine GridHolder::StartRemoveTileFun(double t) {
  co_await engine::WaitSeconds(t);
  RemoveTilePanel* panel = UiManager::uiManager ? UiManager::uiManager->removeTilePanel : nullptr;
  engine::PreferenceStore& prefs = GetWorld().Prefs();

  // Stage 1: the block that triggered the removal; the range, coins and prices move now.
  panelCount = 1;
  PlayLevelSound();
  if (panel) panel->Show();
  // Copied out of the shared checkerPowVal, because the ad test after the last page still needs
  // it.
  const engine::BigInteger v = PowerOfTwo(checkerPowVal);
  ShowRemovalStage(v, "Great Job", "New Block Unlocked", "");
  // With the range's top going up by 1 below, the milestone check's headroom grows by 3, unless a
  // limit is reached. A top of 8 plus 2 lets exponent 12 start a removal; 9 plus 4 then asks for
  // 15.
  AddStored(prefs, AppConstant::tempSumValue, 2, kHeadroomRange);
  // Clears the latched exponent; an odd one left here would start another removal at the next
  // check.
  prefs.SetInt(AppConstant::tempKingValue, 0);
  // Both ends move up by one, so the range keeps its width unless it is clamped: 1 to 7 becomes 2
  // to 8.
  AddStored(prefs, AppConstant::minValuePowCnt, 1, kSpawnExponentRange);
  AddStored(prefs, AppConstant::maxValePowCount, 1, kSpawnExponentRange);
  AddStored(prefs, AppConstant::gameCoinsCount, generateRandomGems.Range(50, 55), kCoinRange);
  // With the flag set each price rises by 10, otherwise by 30: 100 becomes 110 or 130.
  const std::int32_t priceRise = AppConstant::isRemovingTileFromHigestBlock ? 10 : 30;
  AddStored(prefs, AppConstant::swipeValue, priceRise, kPriceRange);
  AddStored(prefs, AppConstant::smashValue, priceRise, kPriceRange);
  if (UiManager::uiManager) UiManager::uiManager->UpdateCoin();
  ShowRemovalDetail(NewPricesText(prefs));
  co_await engine::WaitUntil([] { return AppConstant::isNewBlockPanelActive; });

  if (panel) panel->HideItems();
  co_await engine::WaitSeconds(kPageTurnSeconds);

  // Stage 2: the new top of the spawn range.
  if (panel && panel->star) panel->star->SetActive(false);
  if (panel) panel->ShowItems();
  panelCount = 2;
  PlayLevelSound();
  // Lowered again so that the next removal waits for a new press on its first page.
  AppConstant::isNewBlockPanelActive = false;
  // The stored maximum is exclusive: at 8 the largest new tile is 2 to the 7th, 128.
  const engine::BigInteger added = PowerOfTwo(ReadSpawnRange(prefs).max - 1);
  ShowRemovalStage(added, "Great Work", "New Block Added", "New tiles can now be " + TileShortFormOf(added).text);
  co_await engine::WaitUntil([] { return AppConstant::isNewBlockAddedActive; });

  if (panel) panel->HideItems();
  co_await engine::WaitSeconds(kPageTurnSeconds);

  // Stage 3: the value that leaves the game.
  if (panel) panel->ShowItems();
  panelCount = 3;
  PlayLevelSound();
  AppConstant::isNewBlockAddedActive = false;
  const engine::BigInteger leaving = PowerOfTwo(ReadSpawnRange(prefs).min - 1);
  ShowRemovalStage(leaving, "Great Work", "Block Eliminated", TileShortFormOf(leaving).text + "s no longer appear");
  co_await engine::WaitUntil([] { return AppConstant::isRemoveBlockActive; });

  if (v > 4000 && UiManager::uiManager) UiManager::uiManager->ShowInterAdOnHighestBlock();
  // The panel's Back trigger comes 0.5 seconds after the last close, so the tiles start shaking
  // just after it.
  co_await engine::WaitSeconds(0.55);
  AppConstant::isRemoveBlockActive = false;
  RemoveLowestNumberTile();
  AppConstant::isBlockValPanelActive = false;
  AppConstant::isAdRemoveBlockPanel = false;
  checkerPowVal = 0;
}

void GridHolder::RemoveLowestNumberTile() {
  // Stage 1 has already raised the stored minimum, so the value to clear lies one exponent below
  // it: a minimum of 3 clears the 4s.
  const engine::BigInteger eliminated = PowerOfTwo(ReadSpawnRange(GetWorld().Prefs()).min - 1);
  const engine::ShakeSettings shake{.seconds = 0.55, .strength = {12.0f, 9.0f, 9.0f}, .vibrato = 15, .randomness = 80.0f};
  for (Tile* tile : tiles) {
    if (tile->num != eliminated) continue;
    PlaySound("RemoveTile");
    // The number changes only once the shake is over, in a separate routine for each tile. The
    // callback holds plain pointers, so the grid and the tile must outlive the shake.
    GetWorld().Tweens().Shake(tile->Object(), shake, [this, tile] { StartRoutine(RemoveTileAnimation(tile)); });
    SwitchEffect(tile->removeParticle, true);
  }
}

engine::Routine GridHolder::RemoveTileAnimation(Tile* tile) {
  if (tile->image) tile->image->SetEnabled(false);
  if (tile->text) tile->text->SetEnabled(false);
  GenerateRandomTilesCount();
  // There is no wait between the spawn draw and this read of the shared checkerPowVal, so another
  // tile's routine cannot change it in between.
  tile->SetNum("", checkerPowVal);
  SwitchEffect(tile->removeLineParticle, true);
  co_await engine::WaitSeconds(0.1);
  if (tile->image) tile->image->SetEnabled(true);
  if (tile->text) tile->text->SetEnabled(true);
  SetTilesColors();
  // Saved after the new number is set, so the stored board holds the replacement and not the
  // eliminated value.
  SaveData();
  AppConstant::isUiActive = false;
}

}  // namespace tarnvelt

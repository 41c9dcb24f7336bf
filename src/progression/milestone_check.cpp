// The milestone check after every merge in normal play: it latches and starts lowest-tile
// removals, raises highest-block milestones once per exponent, and schedules the crown.
#include <cmath>
#include <cstdint>
#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

void GridHolder::CheckHighestAndLowestTileNumber() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  if (!AppConstant::isBlockValPanelActive) CalculateExponent(tempX);
  // 64-bit sums of clamped values: nothing here can overflow, whatever the store held.
  const std::int64_t p = checkerPowVal;
  const auto [min, max] = ReadSpawnRange(prefs);
  const std::int64_t headroom = std::int64_t{max} + ReadStored(prefs, AppConstant::tempSumValue, kHeadroomRange);

  if (headroom < p - 1) prefs.SetInt(AppConstant::tempKingValue, checkerPowVal);
  const std::int64_t k = ReadStored(prefs, AppConstant::tempKingValue, kArmedExponentRange);
  if (k % 2 != 0 || (k != 1 && headroom < k - 1)) {
    AppConstant::isBlockValPanelActive = true;
    AppConstant::isAdRemoveBlockPanel = true;
    StartRoutine(StartRemoveTileFun(0.5));
  }
  tempX.clear();
  Invoke("KingValue", 0.25);

  if (max >= p) return;
  const std::string counterKey = std::string(AppConstant::tempUIPanelCount) + std::to_string(p);
  const std::int32_t c = ReadStored(prefs, counterKey, kCounterRange);
  if (c > 1 || p == 8) return;

  // highestValue still describes the board before this merge: the crown update is delayed.
  const engine::BigInteger block = PowerOfTwo(checkerPowVal);
  if (c == 0 && !AppConstant::isAdRemoveBlockPanel && block > highestValue) {
    const std::int64_t x = std::int64_t{ExponentOf(highestValue)} - min;
    // Deliberately this terse line: the game has always logged the milestone distance so.
    engine::Log::Info("x = " + std::to_string(x));
    AppConstant::isBlockValPanelActive = true;
    if (x >= 15) {
      AppConstant::isAdRemoveBlockPanel = true;
      AppConstant::isRemovingTileFromHigestBlock = true;
      StartRoutine(StartRemoveTileFun(0.5));
    } else {
      StartRoutine(ShowHighestBlockPanel(0.5));
    }
  }
  AddStored(prefs, counterKey, 1, kCounterRange);
}

}  // namespace tarnvelt

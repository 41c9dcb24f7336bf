// The milestone check after every merge in normal play: it latches and starts lowest-tile
// removals, raises highest-block milestones once per exponent, and schedules the crown.
#include <cmath>
#include <cstdint>
#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

namespace {
// The stored counters are 32-bit and their sums wrap rather than overflow.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }
}  // namespace

void GridHolder::CheckHighestAndLowestTileNumber() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  if (!AppConstant::isBlockValPanelActive) CalculateExponent(tempX);
  const std::int32_t p = checkerPowVal;
  const std::int32_t max = prefs.GetInt(AppConstant::maxValePowCount);
  const std::int32_t min = prefs.GetInt(AppConstant::minValuePowCnt);
  const std::int32_t headroom = Wrap(std::int64_t{max} + prefs.GetInt(AppConstant::tempSumValue));

  if (headroom < Wrap(std::int64_t{p} - 1)) prefs.SetInt(AppConstant::tempKingValue, p);
  const std::int32_t k = prefs.GetInt(AppConstant::tempKingValue);
  if (k % 2 != 0 || (k != 1 && headroom < Wrap(std::int64_t{k} - 1))) {
    AppConstant::isBlockValPanelActive = true;
    AppConstant::isAdRemoveBlockPanel = true;
    StartRoutine(StartRemoveTileFun(0.5));
  }
  tempX.clear();
  Invoke("KingValue", 0.25);

  if (max >= p) return;
  const std::string counterKey = std::string(AppConstant::tempUIPanelCount) + std::to_string(p);
  const std::int32_t c = prefs.GetInt(counterKey);
  if (c > 1 || p == 8) return;

  // highestValue still describes the board before this merge: the crown update is delayed.
  const engine::BigInteger block = PowerOfTwo(p);
  if (c == 0 && !AppConstant::isAdRemoveBlockPanel && block > highestValue) {
    const std::int32_t x = Wrap(std::int64_t{ExponentOf(highestValue)} - min);
    engine::Log::Error("x = " + std::to_string(x));
    AppConstant::isBlockValPanelActive = true;
    if (x >= 15) {
      AppConstant::isAdRemoveBlockPanel = true;
      AppConstant::isRemovingTileFromHigestBlock = true;
      StartRoutine(StartRemoveTileFun(0.5));
    } else {
      StartRoutine(ShowHighestBlockPanel(0.5));
    }
  }
  prefs.SetInt(counterKey, Wrap(std::int64_t{c} + 1));
}

}  // namespace tarnvelt

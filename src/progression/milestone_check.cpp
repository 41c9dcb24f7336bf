// The milestone check after every merge in normal play. The milestones themselves (the
// highest-block panel, the lowest-tile removal) are not built yet: the check loads the
// exponent register from the merged value and schedules the crown update.
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"

namespace tarnvelt {

void GridHolder::CheckHighestAndLowestTileNumber() {
  if (!AppConstant::isBlockValPanelActive) CalculateExponent(tempX);
  tempX.clear();
  Invoke("KingValue", 0.25);
}

}  // namespace tarnvelt

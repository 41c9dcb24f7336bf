#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnvelt {

// One step of the guided first game, as the scene lists it. A step is a chain step unless
// it is a swap or a hammer step.
struct Tutorial {
  std::string name;
  std::string headingText;
  std::string descriptionText;
  bool isSwapPowerTut = false;
  bool isSmashPowerTut = false;
  // Set while the step runs.
  bool isFirstSwapClick = false;
  bool isPowerButtonClick = false;
  // Board indices of the tiles shown, ascending, and the exponent each one shows.
  std::vector<std::int32_t> blockToShownIds;
  std::vector<std::int32_t> blockValueToShow;
  // Chain step: the hand's path. Hammer step: entry 0 is the tile to smash. Swap step:
  // entries 0 and 1 are the tiles to pick.
  std::vector<std::int32_t> handPosToMove;
};

}  // namespace tarnvelt

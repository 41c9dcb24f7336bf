/*
 * Hands out the version text that the build defines as TARNVELT_VERSION.
 */
#include "app/game_version.hpp"

namespace tarnvelt {

std::string_view GameVersion() { return TARNVELT_VERSION; }

}  // namespace tarnvelt

#pragma once

#include <string_view>

namespace tarnvelt {

// The version of this build, from the project's CMake version (for example "1.0.0").
std::string_view GameVersion();

}  // namespace tarnvelt

#pragma once

#include <string>

#include "engine/math.hpp"

namespace engine {
class World;
}

namespace backends {

// The world's current frame drawn by the software renderer into a PNG at `size` output pixels
// (default: the logical screen size), no display needed. false with `error` on failure.
bool RenderScreenshot(const engine::World& world, const std::string& path, std::string& error,
                      engine::Vec2 size = {});

}  // namespace backends

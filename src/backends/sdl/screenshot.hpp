#pragma once

#include <string>

#include "engine/math.hpp"

namespace engine {
class World;
}

namespace backends {

// For a run without a window whose screenshots go through the software renderer: the
// process never opens a display or a sound device.
void KeepOffDisplayAndSound();

// The world's current frame drawn by the software renderer into a PNG at `size` output pixels
// (default: the logical screen size), no display needed, and written whole (WriteWholeFile):
// a regular file or nothing at `path`, never part of a picture. false with `error` on failure.
bool RenderScreenshot(const engine::World& world, const std::string& path, std::string& error,
                      engine::Vec2 size = {});

}  // namespace backends

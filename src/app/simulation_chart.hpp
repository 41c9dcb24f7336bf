#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/simulated_game.hpp"

namespace engine {
class World;
}

namespace tarnvelt {

// Draws a world's frame into a PNG file; false with `error` on failure (the desktop's software
// renderer, given by the program).
using PictureWriter = std::function<bool(const engine::World& world, const std::string& path, std::string& error)>;

// The distributions of a simulation as one picture, drawn by the game's own renderer from a
// small scene of bars and labels: the final score on a log axis, the highest block, the game
// length, and the moves to each lowest-tile removal (median, 10th to 90th percentile).
bool PlotFigures(const std::vector<GameFigures>& figures, const std::string& path, const PictureWriter& write,
                 std::string& error);

}  // namespace tarnvelt

#pragma once

#include <SDL.h>

#include <vector>

namespace backends {

// Outlines of the shapes the renderer fills, in output pixels (y down). Each is convex and
// runs clockwise on the screen; `out` is cleared first. Curves are split finely enough to
// stay within a quarter of a pixel of the true curve.

// A rectangle with rounded corners, starting at the middle of its top edge.
void RoundedRectOutline(SDL_FPoint centre, SDL_FPoint half, float radius, std::vector<SDL_FPoint>& out);
// A thick segment with round caps; a circle when both ends meet.
void CapsuleOutline(SDL_FPoint a, SDL_FPoint b, float radius, std::vector<SDL_FPoint>& out);

// Keeps the part of a convex outline on one side of a vertical (`vertical`) or horizontal
// line at `at`: below `at` when `keepBelow`, above it otherwise.
void ClipOutline(std::vector<SDL_FPoint>& outline, bool vertical, float at, bool keepBelow);

// The part of an outline that starts at its first point, seen from `centre`, and sweeps
// `sweep` radians clockwise (or counter-clockwise): the points of that arc of the outline,
// ends included, for a fan from the centre.
void RadialSlice(const std::vector<SDL_FPoint>& outline, SDL_FPoint centre, float sweep, bool clockwise,
                 std::vector<SDL_FPoint>& out);

}  // namespace backends

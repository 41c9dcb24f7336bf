#pragma once

#include <string_view>

#include "engine/math.hpp"

namespace tarnvelt::test {

// How a colour looks to someone who lacks one kind of cone (the full-severity matrices of
// Machado, Oliveira and Fernandes, 2009, applied to linear RGB).
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
std::string_view NameOf(Vision vision);
engine::Color Simulate(engine::Color color, Vision vision);

// The CIE 1976 colour difference: the distance of two sRGB colours in CIELAB (D65).
float DeltaE76(engine::Color a, engine::Color b);

}  // namespace tarnvelt::test

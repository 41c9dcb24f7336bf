#pragma once

#include <cstdint>
#include <string>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// A filled rectangle in the object's size, optionally showing a named sprite tinted by
// `color`, with rounded corners and a partial fill for bars and radial timers.
class Image : public Behaviour<Image> {
 public:
  enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial };
  // Horizontal: from the left (Start) or right (End). Vertical: from the bottom or top.
  // Radial: clockwise from the top (Start) or counter-clockwise (End).
  enum class FillOrigin : std::uint8_t { Start, End };

  Image() : Behaviour(false) {}

  // First, where they take no room of their own (Component's flags): a scene holds hundreds
  // of images.
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Start;
  Color color;
  std::string sprite;  // empty: a plain shape
  float fillAmount = 1.0f;  // 0..1, used with a fill method
  float cornerRadius = 0.0f;  // layout units
};

}  // namespace engine

#include "app/json.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarnvelt {

std::string JsonLine(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json JsonNumber(double value) {
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  const double rounded = std::strtod(text, nullptr);
  // Whole numbers are written without a fraction (190, not 190.0), as before.
  if (std::trunc(rounded) == rounded && std::fabs(rounded) < 1e15) return static_cast<long long>(rounded);
  // The shortest text that reads back as this double is the six-digit one.
  return rounded;
}

}  // namespace tarnvelt

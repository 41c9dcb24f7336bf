/*
 * Writes JSON answers and carries preference stores to and from JSON. PrefEntriesJson tags each
 * value as int or text, and StorePrefEntries uses that tag to pick the setter when reading the
 * entries back.
 */
#include "app/json.hpp"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "engine/preference_store.hpp"

namespace tarnvelt {

std::string JsonLine(const Json& value) {
  // Indent -1 keeps the output on one line; the default error handler would throw on bad UTF-8.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json JsonNumber(double value) {
  if (!std::isfinite(value)) return nullptr;
  char text[32];
  // Rounds through text: 1234567 becomes 1.23457e+06, which is then written as 1234570.
  std::snprintf(text, sizeof text, "%.6g", value);
  const double rounded = std::strtod(text, nullptr);
  // Whole numbers are written without a fraction (190, not 190.0), as before.
  if (std::trunc(rounded) == rounded && std::fabs(rounded) < 1e15) return static_cast<long long>(rounded);
  // The shortest text that reads back as this double is the six-digit one.
  return rounded;
}

Json PrefEntriesJson(const engine::PreferenceStore& prefs) {
  Json entries = Json::array();
  for (const auto& entry : prefs.Entries()) {
    if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
      entries.push_back({{"key", entry.key}, {"type", "int"}, {"value", *number}});
    } else {
      entries.push_back({{"key", entry.key}, {"type", "text"}, {"value", std::get<std::string>(entry.value)}});
    }
  }
  return entries;
}

bool StorePrefEntries(const Json& entries, engine::PreferenceStore& prefs) {
  if (!entries.is_array()) return false;
  // The first pass only checks, so a bad entry at the end still leaves the store untouched.
  for (const Json& entry : entries) {
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() || !entry.contains("value")) return false;
    const Json& value = entry["value"];
    const std::string type = entry.value("type", "");
    // The range is checked before any narrowing: 2147483648 is refused, not wrapped.
    const bool isInt = type == "int" && value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX;
    if (!isInt && !(type == "text" && value.is_string())) return false;
  }
  // The conversions below rely on the kinds and ranges checked above.
  for (const Json& entry : entries) {
    const std::string key = entry["key"];
    if (entry["type"] == "int") {
      prefs.SetInt(key, entry["value"].get<std::int32_t>());
    } else {
      prefs.SetString(key, entry["value"].get<std::string>());
    }
  }
  return true;
}

}  // namespace tarnvelt

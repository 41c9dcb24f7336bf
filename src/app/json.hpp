#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace tarnvelt {

// Keys stay in the order they were written, so answers read as they are documented.
using Json = nlohmann::ordered_json;

// One line of JSON. Text that is not valid UTF-8 (a stored key, a log line, a label) has each
// bad byte replaced by U+FFFD, so every line a reader gets parses.
std::string JsonLine(const Json& value);

// A number as the answers carry it: six significant digits (0.0333333 for two frames), null
// when it is not finite.
Json JsonNumber(double value);

// Every stored key as [{"key","type":"int"/"text","value"}], in key order.
Json PrefEntriesJson(const engine::PreferenceStore& prefs);
// Stores entries written by PrefEntriesJson; false (and nothing stored) when they are malformed.
bool StorePrefEntries(const Json& entries, engine::PreferenceStore& prefs);

}  // namespace tarnvelt

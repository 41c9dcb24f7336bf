#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ad_networks.hpp"
#include "app/json.hpp"
#include "engine/time.hpp"

namespace engine {
class PreferenceStore;
class World;
}  // namespace engine

namespace tarnvelt {

// The layout of recorded sessions (docs/replays.md): one JSON object per line, a header, one
// line per frame, and an end line when the session closed normally.
inline constexpr int kReplayFormatVersion = 1;

// How a session ended: what a replay must reach again.
struct SessionSummary {
  std::int64_t frames = 0;
  std::vector<std::string> values;  // the 40 tile values in slot order, decimal
  std::string score;                // decimal
  std::int32_t coins = 0;

  bool operator==(const SessionSummary&) const = default;
};

// The board, score and coins of a running game (empty values before its board exists).
SessionSummary SummarizeSession(const engine::World& world, const engine::PreferenceStore& prefs);
Json SummaryJson(const SessionSummary& summary);

struct RecordedFrame {
  engine::Ticks delta = 0;
  // What the player did before this frame, as ["down", x, y], ["click", path], … in order.
  Json input = Json::array();
};

struct Recording {
  int format = 0;
  std::string game;
  std::uint64_t seed = 0;
  std::string frontEnd;
  bool network = true;
  AdNetworkChoice ads = AdNetworkChoice::Scripted;
  Json prefs = Json::array();
  std::vector<RecordedFrame> frames;
  // Absent when the session did not close normally (a crash, a kill).
  std::optional<SessionSummary> end;
};

// Reads a whole recording. Nothing, with `error` set, when the file cannot be read, is not a
// recording, comes from a newer format or another game version, or is damaged before its
// last line (a last line cut short by a crash is left out).
std::optional<Recording> ReadRecording(const std::string& path, std::string& error);

}  // namespace tarnvelt

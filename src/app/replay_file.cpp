/*
 * Reads a recorded session from disk and reduces a running one to the summary a recording ends
 * with. ReadRecording gathers the lines, has the header checked first, then sorts the rest into
 * frames and a closing summary; a line that fits neither is an error unless it is the last.
 * Failures come back as an empty optional with the reason in the error text. SummaryJson writes
 * the keys that SummaryFrom reads, so the two must change together.
 */
#include "app/replay_file.hpp"

#include <fstream>

#include "app/game_version.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/big_integer.hpp"
#include "engine/preference_store.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

namespace {

// All or nothing: a missing key or a wrong type makes the JSON library throw, and the half-filled
// summary is dropped.
std::optional<SessionSummary> SummaryFrom(const Json& end) {
  if (!end.is_object()) return std::nullopt;
  SessionSummary summary;
  try {
    summary.frames = end.at("frames").get<std::int64_t>();
    summary.values = end.at("values").get<std::vector<std::string>>();
    summary.score = end.at("score").get<std::string>();
    summary.coins = end.at("coins").get<std::int32_t>();
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return summary;
}

// A failure can leave the recording partly filled, so the caller must discard it, as ReadRecording
// does.
bool ReadHeader(const Json& header, Recording& recording, std::string& error) {
  if (!header.is_object() || !header.contains("tarnvelt-replay") || !header["tarnvelt-replay"].is_number_integer()) {
    error = "not a Tarnvelt recording";
    return false;
  }
  recording.format = header["tarnvelt-replay"].get<int>();
  if (recording.format > kReplayFormatVersion || recording.format < 1) {
    error = "the recording is in format " + std::to_string(recording.format) + "; this build reads format " +
            std::to_string(kReplayFormatVersion) + " and older";
    return false;
  }
  std::string adsName;
  try {
    // at() makes a key required; value() falls back when the key is absent, but still throws when
    // it is there with the wrong type.
    recording.game = header.at("game").get<std::string>();
    recording.seed = header.at("seed").get<std::uint64_t>();
    recording.frontEnd = header.value("frontEnd", "");
    recording.network = header.value("network", true);
    adsName = header.value("ads", "scripted");
    recording.prefs = header.at("prefs");
  } catch (const Json::exception&) {
    error = "the recording's header is damaged";
    return false;
  }
  const std::optional<AdNetworkChoice> ads = AdNetworkNamed(adsName);
  if (!ads) {
    error = "the recording names an ad network this build does not know: " + adsName;
    return false;
  }
  recording.ads = *ads;
  if (recording.game != GameVersion()) {
    error = "the recording was made by Tarnvelt " + recording.game + "; this is " + std::string(GameVersion()) +
            ", and a replay repeats only on the version that recorded it";
    return false;
  }
  return true;
}

}  // namespace

SessionSummary SummarizeSession(const engine::World& world, const engine::PreferenceStore& prefs) {
  SessionSummary summary;
  summary.frames = world.FrameCount();
  summary.coins = prefs.GetInt(AppConstant::gameCoinsCount);
  if (GridHolder* grid = GridHolder::grid) {
    // An empty slot adds an empty string, so index 5 is still slot 5.
    for (const Tile* tile : grid->tiles) summary.values.push_back(tile ? engine::ToDecimal(tile->num) : "");
    summary.score = engine::ToDecimal(grid->totalSumCount);
  }
  return summary;
}

Json SummaryJson(const SessionSummary& summary) {
  return {{"frames", summary.frames}, {"values", summary.values}, {"score", summary.score}, {"coins", summary.coins}};
}

std::optional<Recording> ReadRecording(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(std::move(line));
  if (lines.empty()) {
    error = path + " is empty";
    return std::nullopt;
  }
  Recording recording;
  // With exceptions off, text that does not parse yields a discarded value, which is no object and
  // so fails the header check.
  if (!ReadHeader(Json::parse(lines[0], nullptr, false), recording, error)) return std::nullopt;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const Json line = Json::parse(lines[i], nullptr, false);
    const bool last = i + 1 == lines.size();
    if (line.is_object() && line.contains("end") && last) {
      // When the summary cannot be read, the end stays absent and the line goes on to the checks
      // below, which drop a last line without an error.
      recording.end = SummaryFrom(line["end"]);
      if (recording.end) break;
    }
    if (line.is_object() && line.contains("dt") && line["dt"].is_number_integer() && line["dt"] >= 0 &&
        (!line.contains("in") || line["in"].is_array())) {
      recording.frames.push_back({line["dt"].get<engine::Ticks>(), line.value("in", Json::array())});
      continue;
    }
    if (last) break;  // cut short while it was written
    error = "line " + std::to_string(i + 1) + " of " + path + " is damaged";
    return std::nullopt;
  }
  return recording;
}

}  // namespace tarnvelt

/*
 * Repeats a recorded session and reports whether it ended the same way. RunReplay loads the
 * recording, fills a fresh store from its header, starts a session with the recorded seed, and for
 * each frame hands the inputs to Apply before stepping the time. The summary of the finished
 * session is then printed and compared with the recorded one. The order of store, network state,
 * start, inputs and step matters, since each can change what the next one finds.
 */
#include "app/replay_player.hpp"

#include <ostream>

#include "app/game_session.hpp"
#include "app/replay_file.hpp"
#include "board/grid_holder.hpp"
#include "engine/memory_preference_store.hpp"

namespace tarnvelt {

namespace {

bool IsNumber(const Json& value) { return value.is_number(); }

// Expects exactly the kind and two numbers, as in ["down", 12.5, 40]. The recorder widened floats
// to doubles, so narrowing them here gives the same floats back.
std::optional<engine::Vec2> PointAt(const Json& input) {
  if (input.size() != 3 || !IsNumber(input[1]) || !IsNumber(input[2])) return std::nullopt;
  return engine::Vec2{input[1].get<float>(), input[2].get<float>()};
}

// The size is tested first because indexing a constant JSON array past its end is undefined.
bool IsText(const Json& input, std::size_t index) { return input.size() > index && input[index].is_string(); }

// One recorded input, given to the session as it was given when it was recorded. False
// when it is not one this build knows.
bool Apply(GameSession& session, const Json& input) {
  // The first element must be known to be text here, or the conversion below would throw.
  if (!input.is_array() || input.empty() || !input[0].is_string()) return false;
  const std::string kind = input[0];
  if (kind == "down" || kind == "move" || kind == "up") {
    std::optional<engine::Vec2> at = PointAt(input);
    if (!at) return false;
    const auto pointer = kind == "down" ? engine::Pointer::EventKind::Down
                         : kind == "move" ? engine::Pointer::EventKind::Move
                                          : engine::Pointer::EventKind::Up;
    session.Queue(pointer, *at);
  } else if (kind == "click" && IsText(input, 1)) {
    session.Click(input[1].get<std::string>());
  } else if (kind == "back") {
    session.Back();
  } else if (kind == "pause" || kind == "resume") {
    // One call serves both kinds: "pause" passes true and "resume" passes false.
    session.Pause(kind == "pause");
  } else if (kind == "window") {
    // The logical screen is the same in every window; only the fit changed.
  } else if (kind == "network" && input.size() == 2 && input[1].is_boolean()) {
    session.SetNetworkReachable(input[1].get<bool>());
  } else if (kind == "call" && IsText(input, 1)) {
    session.Call(input[1].get<std::string>());
  } else if (kind == "type" && IsText(input, 1) && IsText(input, 2)) {
    session.Type(input[1].get<std::string>(), input[2].get<std::string>());
  } else if (kind == "pref" && input.size() == 4 && IsText(input, 1) && input[2] == "int" && input[3].is_number_integer()) {
    session.SetPrefInt(input[1].get<std::string>(), input[3].get<std::int32_t>());
  } else if (kind == "pref" && IsText(input, 1) && input[2] == "text" && IsText(input, 3)) {
    session.SetPrefText(input[1].get<std::string>(), input[3].get<std::string>());
  } else if (kind == "pref-clear") {
    session.ClearPrefs();
  } else {
    // Unknown kinds end here, and so do known ones whose arguments fail their test, such as a
    // "click" without a path.
    return false;
  }
  return true;
}

// The board as it stands, top row first.
void PrintBoard(const SessionSummary& summary, std::ostream& out) {
  out << "board (top row first):\n";
  for (int row = GridHolder::kRows - 1; row >= 0; --row) {
    for (int column = 0; column < GridHolder::kColumns; ++column) {
      // Slots run up one column after another, so the slot above is one further on and the
      // neighbour to the right is kRows further on.
      const std::size_t slot = static_cast<std::size_t>(column * GridHolder::kRows + row);
      // The values are empty before a board exists, and a summary read from a file may hold fewer
      // than the board has slots; a dash fills the gaps.
      const std::string value = slot < summary.values.size() ? summary.values[slot] : "-";
      // Right-aligns to eight characters: "128" gets five spaces in front. Longer values get none,
      // and the size test keeps the unsigned subtraction from wrapping around.
      out << (column ? " " : "  ") << std::string(value.size() < 8 ? 8 - value.size() : 0, ' ') << value;
    }
    out << '\n';
  }
  out << "score " << summary.score << "\ncoins " << summary.coins << "\nframes " << summary.frames << '\n';
}

void PrintVerdict(const SessionSummary& replayed, const std::optional<SessionSummary>& recorded, std::ostream& out) {
  if (!recorded) {
    out << "the recording has no end (the session did not close normally): nothing to compare\n";
    return;
  }
  std::string differs;
  // Collects the names of the parts that differ, so a wrong score and wrong coins give "score,
  // coins".
  auto note = [&](bool same, const char* what) {
    if (!same) differs += (differs.empty() ? "" : ", ") + std::string(what);
  };
  note(replayed.values == recorded->values, "board");
  note(replayed.score == recorded->score, "score");
  note(replayed.coins == recorded->coins, "coins");
  note(replayed.frames == recorded->frames, "frames");
  if (differs.empty()) {
    out << "match: the board, score and coins are the ones the recording ended with\n";
  } else {
    out << "differs from the recording: " << differs << "\nthe recording ended with:\n";
    PrintBoard(*recorded, out);
  }
}

}  // namespace

int RunReplay(const std::string& path, const ReplayScreen& screen, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<Recording> recording = ReadRecording(path, error);
  if (!recording) {
    err << "tarnvelt: cannot replay " << path << ": " << error << '\n';
    return 1;
  }
  // Declared before the session, so it is destroyed after it.
  engine::MemoryPreferenceStore prefs;
  if (!StorePrefEntries(recording->prefs, prefs)) {
    err << "tarnvelt: cannot replay " << path << ": the stored keys in its header are damaged\n";
    return 1;
  }
  GameSession session(prefs, recording->seed, screen.presenter, recording->ads);
  // The header holds the state the recording began with; later changes arrive as "network" inputs.
  session.Backend().platform.SetNetworkReachable(recording->network);
  session.Start();
  for (std::size_t i = 0; i < recording->frames.size(); ++i) {
    const RecordedFrame& frame = recording->frames[i];
    // The recorder writes a frame's inputs in the line of the frame that follows them, so they go
    // in before the step.
    for (const Json& input : frame.input) {
      if (Apply(session, input)) continue;
      err << "tarnvelt: cannot replay " << path << ": frame " << i + 1 << " holds an input this build does not know: "
          << JsonLine(input) << '\n';
      return 1;
    }
    session.StepTime(frame.delta);
    // Without a pace the frames run back to back. A closed window ends the loop early, and the
    // frames played so far are still summed up and compared.
    if (screen.pace && !screen.pace(frame.delta)) break;
  }
  const SessionSummary replayed = session.Summary();
  PrintBoard(replayed, out);
  PrintVerdict(replayed, recording->end, out);
  // The condition covers both tests before the choice of 0 or 1. Equality looks at the same four
  // fields as PrintVerdict, so the status and the printed verdict agree.
  return !recording->end || *recording->end == replayed ? 0 : 1;
}

}  // namespace tarnvelt

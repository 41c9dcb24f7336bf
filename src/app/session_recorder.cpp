/*
 * Turns session events into lines of JSON written straight to a file descriptor. The event methods
 * only append to a pending array; Frame writes that array with the frame's time and empties it.
 * Begin must come first, because the reader expects the header on the first line, and End last,
 * because a summary counts only there. Input that no frame followed is not written.
 */
#include "app/session_recorder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/game_version.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"

namespace tarnvelt {

namespace {

// These words are the ones Apply in the replay player compares with, so both sides must change
// together.
const char* PointerName(engine::Pointer::EventKind kind) {
  switch (kind) {
    case engine::Pointer::EventKind::Down: return "down";
    case engine::Pointer::EventKind::Move: return "move";
    case engine::Pointer::EventKind::Up: return "up";
  }
  return "";
}

}  // namespace

// An existing file at the path is emptied as soon as it is opened.
std::unique_ptr<SessionRecorder> SessionRecorder::Create(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SessionRecorder>(new SessionRecorder(fd));
}

SessionRecorder::~SessionRecorder() {
  // WriteLine sets the descriptor to -1 after closing it on a failure, which prevents a second
  // close here.
  if (fd_ >= 0) ::close(fd_);
}

void SessionRecorder::Begin(std::uint64_t seed, std::string_view frontEnd, const engine::PreferenceStore& prefs,
                            bool network, AdNetworkChoice ads) {
  // Sets the state that Network compares with, so that only departures from the header are
  // written.
  network_ = network;
  WriteLine({{"tarnvelt-replay", kReplayFormatVersion},
             {"game", GameVersion()},
             {"seed", seed},
             {"frontEnd", frontEnd},
             {"network", network},
             {"ads", AdNetworkName(ads)},
             {"prefs", PrefEntriesJson(prefs)}});
}

// Positions are written as the doubles of the floats they are, which read back exactly.
void SessionRecorder::Pointer(engine::Pointer::EventKind kind, engine::Vec2 at) {
  input_.push_back({PointerName(kind), static_cast<double>(at.x), static_cast<double>(at.y)});
}

void SessionRecorder::Clicked(const engine::GameObject& button) { input_.push_back({"click", button.Path()}); }

void SessionRecorder::Back() { input_.push_back({"back"}); }

void SessionRecorder::TextEntered(const engine::GameObject& field, std::string_view text) {
  Typed(field.Path(), text);
}

void SessionRecorder::Paused(bool paused) { input_.push_back({paused ? "pause" : "resume"}); }

void SessionRecorder::Window(engine::Vec2 pixels) {
  // The first size is written whatever it is, since nothing is stored yet.
  if (window_ && window_->x == pixels.x && window_->y == pixels.y) return;
  window_ = pixels;
  input_.push_back({"window", static_cast<double>(pixels.x), static_cast<double>(pixels.y)});
}

void SessionRecorder::Network(bool reachable) {
  if (reachable == network_) return;
  network_ = reachable;
  input_.push_back({"network", reachable});
}

void SessionRecorder::Called(std::string_view classAndOperation) { input_.push_back({"call", classAndOperation}); }

void SessionRecorder::Typed(std::string_view path, std::string_view text) { input_.push_back({"type", path, text}); }

// The third element tells the reader which type the value has: "int" here, "text" in PrefText.
void SessionRecorder::PrefInt(std::string_view key, std::int32_t value) { input_.push_back({"pref", key, "int", value}); }

void SessionRecorder::PrefText(std::string_view key, std::string_view value) {
  input_.push_back({"pref", key, "text", value});
}

void SessionRecorder::PrefsCleared() { input_.push_back({"pref-clear"}); }

void SessionRecorder::Frame(engine::Ticks delta) {
  // The reader takes a missing "in" as no input, so idle frames stay short.
  if (input_.empty()) {
    WriteLine({{"dt", delta}});
    return;
  }
  WriteLine({{"dt", delta}, {"in", input_}});
  input_ = Json::array();
}

void SessionRecorder::End(const SessionSummary& summary) {
  // Only the first summary is kept. A second end line would push the first out of last place, and
  // the reader would then refuse the file as damaged.
  if (ended_) return;
  ended_ = true;
  WriteLine({{"end", SummaryJson(summary)}});
}

void SessionRecorder::WriteLine(const Json& line) {
  if (fd_ < 0) return;
  line_ = JsonLine(line);
  line_ += '\n';
  std::size_t written = 0;
  // A write may take only part of the line: if 60 of 100 bytes went out, the next round sends the
  // remaining 40.
  while (written < line_.size()) {
    const ssize_t n = ::write(fd_, line_.data() + written, line_.size() - written);
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The message is built before the close, which could change errno.
      engine::Log::Error(std::string("The recording stopped: ") + std::strerror(errno));
      ::close(fd_);
      // From here on WriteLine returns at once, while the event methods can still be called.
      fd_ = -1;
      return;
    }
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace tarnvelt

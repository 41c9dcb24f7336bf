#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ad_networks.hpp"
#include "app/json.hpp"
#include "app/replay_file.hpp"
#include "backends/render/session_listener.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"

namespace engine {
class PreferenceStore;
}

namespace tarnvelt {

// Writes a session as it happens (docs/replays.md): what the player does is gathered during
// a frame and written, with the frame's time, in one line just before the frame runs. Each
// line goes to the file at once, so a crash keeps everything up to the frame it happened in.
// A write that fails is logged once and the recording stops; the game goes on.
class SessionRecorder : public backends::SessionListener {
 public:
  // Nothing, with `error` set, when the file cannot be created.
  static std::unique_ptr<SessionRecorder> Create(const std::string& path, std::string& error);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The header: the seed every generator starts from and the store as the scene finds it.
  void Begin(std::uint64_t seed, std::string_view frontEnd, const engine::PreferenceStore& prefs, bool network,
             AdNetworkChoice ads);

  void Pointer(engine::Pointer::EventKind kind, engine::Vec2 at) override;
  void Clicked(const engine::GameObject& button) override;
  void Back() override;
  // Written as the driver's "type": a replay types the whole text at once.
  void TextEntered(const engine::GameObject& field, std::string_view text) override;
  void Paused(bool paused) override;
  // Written only when they change.
  void Window(engine::Vec2 pixels) override;
  void Network(bool reachable) override;
  // What only the automation driver does.
  void Called(std::string_view classAndOperation);
  void Typed(std::string_view path, std::string_view text);
  void PrefInt(std::string_view key, std::int32_t value);
  void PrefText(std::string_view key, std::string_view value);
  void PrefsCleared();

  void Frame(engine::Ticks delta) override;
  void End(const SessionSummary& summary);

 private:
  explicit SessionRecorder(int fd) : fd_(fd) {}
  void WriteLine(const Json& line);

  int fd_;
  Json input_ = Json::array();
  std::string line_;
  bool network_ = true;
  std::optional<engine::Vec2> window_;
  bool ended_ = false;
};

}  // namespace tarnvelt

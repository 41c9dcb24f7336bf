/*
 * Turns lines of text into calls on one game session and answers with JSON. Run feeds each line to
 * Execute, which splits it, serves the store commands and quit directly, and looks the rest up in
 * a table, starting the session before the matching handler runs. Handlers act on the session and
 * report through Ok, Error or an answer of their own. Log messages collect behind a mutex until
 * the events command hands them out and empties the list.
 */
#include "app/automation_driver.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "app/ad_commands.hpp"
#include "app/command_words.hpp"
#include "app/json.hpp"
#include "backends/analytics/file_analytics_client.hpp"
#include "app/world_walk.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"
#include "engine/text_input.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

namespace {

// This is 216000 frames, the same span as the 3600 seconds that Seconds accepts; the usage text in
// Frames spells the number out and has to change with it.
constexpr int kMaxFramesPerCommand = 60 * 60 * 60;  // an hour of game time

std::string Error(std::string_view message) { return JsonLine({{"ok", false}, {"error", message}}); }

std::string PositionJson(engine::Vec2 position) {
  return JsonLine({{"ok", true}, {"x", JsonNumber(position.x)}, {"y", JsonNumber(position.y)}});
}

// The size test comes first because the subtraction is unsigned and would wrap around for a text
// shorter than the suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

int RefuseEveryCommand(std::istream& in, std::ostream& out) {
  for (std::string line; std::getline(in, line);) {
    // getline leaves the carriage return of a Windows line ending in place, where it could cling
    // to the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The answer goes out before the test for quit, so quit is answered too. The flush lets a
    // caller on a pipe read it before sending its next command.
    out << Error("data directory in use") << '\n' << std::flush;
    const std::vector<std::string_view> words = Split(line);
    if (words.size() == 1 && words[0] == "quit") break;
  }
  return 1;
}

AutomationDriver::AutomationDriver(engine::PreferenceStore& prefs, std::optional<std::uint64_t> seed,
                                   ScreenshotWriter screenshot, SessionRecorder* recorder, AdNetworkChoice ads,
                                   backends::FileAnalyticsClient* analytics)
    : prefs_(prefs), analytics_(analytics), session_(prefs, seed, nullptr, ads, analytics), screenshot_(std::move(screenshot)) {
  if (recorder) session_.Record(*recorder);
  // Added in the body, when the mutex and the list it uses exist; messages logged while the
  // session was being constructed are not captured. The text is copied because the view need not
  // outlive the call.
  logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
    std::lock_guard lock(logMutex_);
    logLines_.push_back({engine::LogLevelName(level), std::string(message)});
  });
}

// The destructor's body runs before the members go, so the sink is gone before the mutex and list
// it writes to.
AutomationDriver::~AutomationDriver() { engine::Log::RemoveSink(logSink_); }

void AutomationDriver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  bool quit = false;
  // quit is tested before reading, so input after the quit command stays unread.
  while (!quit && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << Execute(line, quit) << '\n' << std::flush;
  }
  // Reached on quit and at the end of input alike. The flush comes last so that it also covers a
  // store change made while finishing.
  session_.Finish();
  prefs_.Flush();
}

// The words are views into `line`, and the handlers capture them by reference, so nothing built
// here may be kept after the call returns.
std::string AutomationDriver::Execute(std::string_view line, bool& quit) {
  Args args = Split(line);
  if (args.empty()) return Error("empty command");
  std::string_view command = args.front();
  args.erase(args.begin());

  // Store commands work before start-up, so a saved game can be laid out first.
  if (command == "prefs") return Prefs();
  // The value is taken from the line itself, after "pref", the key and the type, so a text of
  // several words arrives whole.
  if (command == "pref") return Pref(args, RestAfterWords(line, 3));
  if (command == "pref-clear") return PrefClear();
  if (command == "quit") {
    quit = true;
    return Ok();
  }

  using Handler = std::function<std::string()>;
  // The three pointer commands share one handler and pass their own name along to tell them apart.
  const std::pair<std::string_view, Handler> handlers[] = {
      {"frames", [&] { return Frames(args); }},
      {"seconds", [&] { return Seconds(args); }},
      {"down", [&] { return Pointer(command, args); }},
      {"move", [&] { return Pointer(command, args); }},
      {"up", [&] { return Pointer(command, args); }},
      {"tile", [&] { return TileCommand(args); }},
      {"drag", [&] { return Drag(args); }},
      {"tap", [&] { return Tap(args); }},
      {"click", [&] { return Click(args); }},
      {"call", [&] { return Call(args); }},
      {"type", [&] { return Type(args.empty() ? "" : args[0], RestAfterWords(line, 2)); }},
      {"tree", [&] { return Tree(); }},
      {"state", [&] { return State(); }},
      {"events", [&] { return Events(); }},
      {"network", [&] { return Network(args); }},
      {"ads", [&] { return Ads(args, line); }},
      {"pause", [&] { return Pause(true); }},
      {"resume", [&] { return Pause(false); }},
      {"screenshot", [&] { return Screenshot(RestAfterWords(line, 1)); }},
  };
  for (const auto& [name, handler] : handlers) {
    if (name != command) continue;
    // Comes after the name has matched, so an unknown command does not build the scene, while a
    // known one with bad arguments does. It runs again for later commands, so Start must accept a
    // session already started.
    EnsureStarted();
    return handler();
  }
  return Error("unknown command '" + std::string(command) + "'");
}

void AutomationDriver::EnsureStarted() { session_.Start(); }

// Before the session has started, as after an early pref, the answer is a bare ok without frame
// and time.
std::string AutomationDriver::Ok() const {
  Json answer = {{"ok", true}};
  if (session_.Started()) {
    // The cast is needed because World is not callable on a const session; the count and time are
    // just read.
    engine::World& world = const_cast<GameSession&>(session_).World();
    answer["frame"] = world.FrameCount();
    answer["time"] = JsonNumber(world.Time());
  }
  return JsonLine(answer);
}

std::string AutomationDriver::Frames(const Args& args) {
  // A wrong number of words leaves `frames` empty, so one test covers it together with unreadable
  // and out-of-range numbers. Zero is allowed.
  std::optional<int> frames = args.size() == 1 ? ParseNumber<int>(args[0]) : std::nullopt;
  if (!frames || *frames < 0 || *frames > kMaxFramesPerCommand) return Error("usage: frames N (0 to 216000)");
  session_.Step(*frames);
  return Ok();
}

std::string AutomationDriver::Seconds(const Args& args) {
  std::optional<double> seconds = args.size() == 1 ? ParseReal(args[0]) : std::nullopt;
  if (!seconds || *seconds < 0 || *seconds > 3600) return Error("usage: seconds S (0 to 3600)");
  // Rounds up to whole frames at 60 a second: 0.51 s is 30.6 and becomes 31. The tiny subtraction
  // absorbs floating-point error, without which a product of 30.000000000000004 would also become
  // 31 instead of 30.
  session_.Step(static_cast<int>(std::ceil(*seconds * 60.0 - 1e-9)));
  return Ok();
}

std::string AutomationDriver::Pointer(std::string_view kind, const Args& args) {
  if (kind == "up") {
    if (!args.empty()) return Error("usage: up");
    session_.Release();
    return Ok();
  }
  // With a word count other than two both stay empty, so the test below catches missing, extra and
  // unreadable coordinates.
  std::optional<double> x = args.size() == 2 ? ParseReal(args[0]) : std::nullopt;
  std::optional<double> y = args.size() == 2 ? ParseReal(args[1]) : std::nullopt;
  if (!x || !y) return Error("usage: " + std::string(kind) + " X Y");
  engine::Vec2 at{static_cast<float>(*x), static_cast<float>(*y)};
  if (kind == "down") {
    session_.Press(at);
  } else {
    session_.Move(at);
  }
  return Ok();
}

std::string AutomationDriver::TileCommand(const Args& args) {
  std::optional<int> slot = args.size() == 1 ? ParseNumber<int>(args[0]) : std::nullopt;
  // The upper slot number is written out in this text and in those of drag and tap, so they need
  // to follow kTileCount.
  if (!slot || *slot < 0 || *slot >= GridHolder::kTileCount) return Error("usage: tile I (0 to 39)");
  return PositionJson(session_.TilePosition(*slot));
}

// The whole list is read before the session sees it, so a bad slot in the middle leaves the board
// as it was. Repeated slots and a single slot are passed on as given.
std::string AutomationDriver::Drag(const Args& args) {
  std::vector<int> slots;
  for (std::string_view arg : args) {
    std::optional<int> slot = ParseNumber<int>(arg);
    if (!slot || *slot < 0 || *slot >= GridHolder::kTileCount) return Error("usage: drag I J ... (slots 0 to 39)");
    slots.push_back(*slot);
  }
  if (slots.empty()) return Error("usage: drag I J ... (slots 0 to 39)");
  session_.Drag(slots);
  return Ok();
}

std::string AutomationDriver::Tap(const Args& args) {
  std::optional<int> slot = args.size() == 1 ? ParseNumber<int>(args[0]) : std::nullopt;
  if (!slot || *slot < 0 || *slot >= GridHolder::kTileCount) return Error("usage: tap I (0 to 39)");
  session_.Tap(*slot);
  return Ok();
}

std::string AutomationDriver::Click(const Args& args) {
  if (args.size() != 1) return Error("usage: click PATH");
  // An empty error text means success, a convention shared by Call, Type and the ad commands.
  std::string error = session_.Click(args[0]);
  return error.empty() ? Ok() : Error(error);
}

std::string AutomationDriver::Call(const Args& args) {
  if (args.size() != 1) return Error("usage: call Class.Operation");
  std::string error = session_.Call(args[0]);
  return error.empty() ? Ok() : Error(error);
}

// A bare "type" arrives here with an empty path, and the session's own answer decides what becomes
// of it.
std::string AutomationDriver::Type(std::string_view path, std::string_view text) {
  std::string error = session_.Type(path, text);
  return error.empty() ? Ok() : Error(error);
}

std::string AutomationDriver::Tree() {
  Json nodes = Json::array();
  ForEachObject(session_.World(), [&](engine::GameObject& object) {
    nodes.push_back({{"path", object.Path()}, {"visible", object.ActiveInHierarchy()}});
  });
  return JsonLine({{"ok", true}, {"objects", nodes}});
}

std::string AutomationDriver::State() {
  GridHolder* grid = session_.Grid();
  if (!grid) return Error("the board is not built yet");
  Json values = Json::array(), labels = Json::array(), chain = Json::array(), crowned = Json::array();
  for (int x = 0; x < GridHolder::kTileCount; ++x) {
    Tile* tile = grid->tiles[x];
    // Missing tiles are skipped, so `values` and `labels` close up: with slot 3 missing, index 3
    // describes slot 4. The two lists still match each other, while `crowned` holds real slot
    // numbers.
    if (!tile) continue;
    values.push_back(engine::ToDecimal(tile->num));
    auto* label = tile->Object().GetComponentInChildren<engine::Text>();
    labels.push_back(label ? label->GetText() : "");
    if (tile->kingSPrite && tile->kingSPrite->Enabled()) crowned.push_back(x);
  }
  // The count bounds the read, so entries of the array beyond the current selection stay out of
  // the answer.
  for (int i = 0; i < grid->selectedTiles; ++i) chain.push_back(grid->selectedTempval[i]);

  Json panels = Json::array();
  Json texts = Json::object();
  ForEachObject(session_.World(), [&](engine::GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (EndsWith(object.Name(), "Panel")) panels.push_back(object.Path());
    // Texts are keyed by path, so of two enabled texts with the same path the one visited later is
    // reported.
    if (auto* text = object.GetComponent<engine::Text>(); text && text->Enabled()) texts[object.Path()] = text->GetText();
  });
  Json flags = Json::object();
  for (const AppConstant::Flag& flag : AppConstant::Flags()) flags[flag.name] = *flag.value;
  Json modes = {{"usingHamer", grid->usingHamer}, {"usingSwap1st", grid->usingSwap1st}, {"usingSwap2nd", grid->usingSwap2nd}};

  return JsonLine({
      {"ok", true},
      {"frame", session_.World().FrameCount()},
      {"values", values},
      {"labels", labels},
      {"score", grid->scoreText ? grid->scoreText->GetText() : ""},
      {"totalSumCount", engine::ToDecimal(grid->totalSumCount)},
      {"panels", panels},
      {"flags", flags},
      {"modes", modes},
      {"highestValue", engine::ToDecimal(grid->highestValue)},
      {"chain", chain},
      {"crowned", crowned},
      {"texts", texts},
  });
}

std::string AutomationDriver::Prefs() { return JsonLine({{"ok", true}, {"prefs", PrefEntriesJson(prefs_)}}); }

std::string AutomationDriver::Pref(const Args& args, std::string_view text) {
  // Two words are enough for the text type, which then stores whatever follows, even nothing; int
  // needs exactly three.
  if (args.size() < 2 || (args[1] != "int" && args[1] != "text")) return Error("usage: pref KEY int|text VALUE");
  if (args[1] == "int") {
    std::optional<std::int32_t> value = args.size() == 3 ? ParseNumber<std::int32_t>(args[2]) : std::nullopt;
    if (!value) return Error("usage: pref KEY int VALUE (a 32-bit integer)");
    session_.SetPrefInt(args[0], *value);
  } else {
    session_.SetPrefText(args[0], text);
  }
  return Ok();
}

std::string AutomationDriver::PrefClear() {
  session_.ClearPrefs();
  return Ok();
}

std::string AutomationDriver::Events() {
  backends::HeadlessBackend& backend = session_.Backend();
  // The analytics worker's events and log lines so far belong to this answer.
  Json recorded = Json::array();
  // The flush has to precede both taking the events and copying the log list further down, or late
  // ones would slip into the next answer. Without a client the list stays empty.
  if (analytics_) {
    analytics_->Flush();
    for (const auto& event : analytics_->TakeRecorded()) recorded.push_back({{"event", event.name}, {event.parameter, event.value}});
  }
  Json sounds = Json::array(), haptics = Json::array(), logs = Json::array();
  for (const auto& event : backend.audio.TakeEvents()) {
    // Other kinds of audio event are taken as well but not reported.
    if (event.kind == backends::RecordingAudioDevice::Event::Kind::Play) sounds.push_back(event.clip);
  }
  for (engine::HapticKind kind : backend.haptics.TakeKinds()) haptics.push_back(engine::HapticKindName(kind));
  {
    // The braces keep the lock short. The mutex is not recursive, so a message logged on this
    // thread while it was held would block in the sink.
    std::lock_guard lock(logMutex_);
    for (const auto& line : logLines_) logs.push_back({{"level", line.level}, {"message", line.message}});
    logLines_.clear();
  }
  return JsonLine({
      {"ok", true},
      {"sounds", sounds},
      {"haptics", haptics},
      {"log", logs},
      {"addresses", backend.platform.TakeAddresses()},
      {"ads", session_.Ads().Scripted().TakeJournal()},
      {"analytics", recorded},
  });
}

std::string AutomationDriver::Network(const Args& args) {
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return Error("usage: network on|off");
  session_.SetNetworkReachable(args[0] == "on");
  return Ok();
}

std::string AutomationDriver::Ads(const Args& args, std::string_view line) {
  // Starts from the plain success answer, so frame and time are those before the ad command runs.
  // On an error, fields already added are dropped with it.
  Json answer = Json::parse(Ok());
  std::string error = RunAdCommand(session_.Ads(), args, line, answer);
  return error.empty() ? JsonLine(answer) : Error(error);
}

std::string AutomationDriver::Pause(bool paused) {
  session_.Pause(paused);
  return Ok();
}

std::string AutomationDriver::Screenshot(std::string_view path) {
  if (path.empty()) return Error("usage: screenshot FILE");
  // Calling an empty std::function would throw, so a driver without a writer has to answer here.
  if (!screenshot_) return Error("screenshots are not available in this build");
  std::string error;
  if (!screenshot_(session_.World(), std::string(path), error)) return Error(error);
  return Ok();
}

}  // namespace tarnvelt

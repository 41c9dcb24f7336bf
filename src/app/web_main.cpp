#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/ad_networks.hpp"
#include "app/json.hpp"
#include "backends/render/pointer_router.hpp"
#include "backends/web/canvas_presenter.hpp"
#include "backends/web/local_storage_store.hpp"
#include "backends/web/web_audio_device.hpp"
#include "backends/web/web_haptics_device.hpp"
#include "backends/web/web_platform.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "scene/game_play_scene.hpp"

// The game in the browser: the page calls main() once its fonts and icons are loaded; from
// then on every animation frame steps the world by the time that passed and draws it when it
// changed. The page reports resizes, pointer events and visibility through the functions below.

// clang-format off
EM_JS(double, tarnvelt_page_seed, (), { return Module.tarnveltPage.seed(); });
EM_JS(void, tarnvelt_page_log, (int level, const char* message), {
  Module.tarnveltPage.log(level, UTF8ToString(message));
});
// clang-format on

namespace {

// Synthesis between frames never takes more than this of one.
constexpr auto kSynthesisBudget = std::chrono::milliseconds(4);

struct WebGame {
  backends::LocalStorageStore prefs;
  backends::WebAudioDevice audio;
  backends::WebHapticsDevice haptics;
  backends::WebPlatform platform;
  backends::CanvasPresenter presenter{backends::WebPlatform::kLogicalScreen};
  tarnvelt::AdNetworks ads;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<backends::PointerRouter> pointer;
  engine::Vec2 css{1.0f, 1.0f};
  engine::Vec2 pixels{1.0f, 1.0f};
  double lastFrameMs = -1.0;
  // What the frames cost on the main thread (stepping, drawing, synthesis), since the last reset.
  long costedFrames = 0;
  double totalCostMs = 0.0;
  double maxCostMs = 0.0;
};

WebGame* game = nullptr;

EM_BOOL Frame(double nowMs, void*) {
  engine::Ticks delta = engine::kTicksPerFrame60;
  if (game->lastFrameMs >= 0.0) {
    const double seconds = (nowMs - game->lastFrameMs) / 1000.0;
    // A long gap (a tab in the background) is not played as one giant step.
    delta = std::clamp<engine::Ticks>(engine::ToTicks(seconds), 0, engine::kTicksPerSecond / 4);
  }
  game->lastFrameMs = nowMs;
  const double begin = emscripten_get_now();
  game->world->Frame(delta);
  game->audio.Synthesize(kSynthesisBudget);
  const double cost = emscripten_get_now() - begin;
  ++game->costedFrames;
  game->totalCostMs += cost;
  game->maxCostMs = std::max(game->maxCostMs, cost);
  return EM_TRUE;
}

// Logical pixels to the canvas's CSS pixels.
engine::Vec2 ToCss(engine::Vec2 logical) {
  const engine::Vec2 out = game->presenter.CurrentLetterbox().ToOutput(logical);
  return {out.x * game->css.x / game->pixels.x, out.y * game->css.y / game->pixels.y};
}

tarnvelt::Json Point(engine::Vec2 logical) {
  const engine::Vec2 css = ToCss(logical);
  return {{"x", tarnvelt::JsonNumber(css.x)}, {"y", tarnvelt::JsonNumber(css.y)}};
}

void VisitObjects(const engine::GameObject& object, tarnvelt::Json& panels) {
  if (!object.ActiveInHierarchy()) return;
  const std::string& name = object.Name();
  if (name.size() > 5 && name.compare(name.size() - 5, 5, "Panel") == 0) panels.push_back(object.Path());
  for (const auto& child : object.Children()) VisitObjects(*child, panels);
}

// What the browser test and the measurements read: tile values and where they are, the score,
// the visible panels, where an object is, how many frames were stepped and drawn, what they cost.
tarnvelt::Json Probe(std::string_view path) {
  tarnvelt::Json values = tarnvelt::Json::array();
  tarnvelt::Json tiles = tarnvelt::Json::array();
  if (tarnvelt::GridHolder* grid = tarnvelt::GridHolder::grid) {
    for (tarnvelt::Tile* tile : grid->tiles) {
      if (!tile) continue;
      values.push_back(engine::ToDecimal(tile->num));
      tiles.push_back(Point(tile->Object().ScreenPosition()));
    }
  }
  tarnvelt::Json panels = tarnvelt::Json::array();
  for (const auto& root : game->world->Roots()) VisitObjects(*root, panels);
  tarnvelt::Json object = nullptr;
  if (const engine::GameObject* found = path.empty() ? nullptr : game->world->Find(path)) {
    object = Point(found->ScreenPosition());
    object["visible"] = found->ActiveInHierarchy();
  }
  const tarnvelt::GridHolder* grid = tarnvelt::GridHolder::grid;
  return {{"values", values},
          {"tiles", tiles},
          {"score", grid ? engine::ToDecimal(grid->totalSumCount) : "0"},
          {"panels", panels},
          {"object", object},
          {"frames", game->world->FrameCount()},
          {"drawn", game->presenter.DrawnFrames()},
          {"clipsMade", game->audio.AllClipsMade()},
          {"storagePersistent", game->prefs.Persistent()},
          {"frameCost",
           {{"frames", game->costedFrames},
            {"meanMs", tarnvelt::JsonNumber(game->costedFrames ? game->totalCostMs / game->costedFrames : 0.0)},
            {"maxMs", tarnvelt::JsonNumber(game->maxCostMs)}}}};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tarnvelt_resize(float cssWidth, float cssHeight, float pixelWidth, float pixelHeight) {
  if (!game) return;
  game->css = {std::max(cssWidth, 1.0f), std::max(cssHeight, 1.0f)};
  game->pixels = {std::max(pixelWidth, 1.0f), std::max(pixelHeight, 1.0f)};
  game->presenter.Resize(game->css, game->pixels);
}

// kind: 0 down, 1 move, 2 up, in the order of engine::Pointer::EventKind; x, y in CSS pixels
// from the canvas's top left corner.
EMSCRIPTEN_KEEPALIVE void tarnvelt_pointer(int kind, float x, float y) {
  if (!game) return;
  const engine::Vec2 at = game->presenter.CurrentLetterbox().WindowToLogical({x, y});
  switch (static_cast<engine::Pointer::EventKind>(kind)) {
    case engine::Pointer::EventKind::Down: game->pointer->Press(at); break;
    case engine::Pointer::EventKind::Move: game->pointer->MoveTo(at); break;
    case engine::Pointer::EventKind::Up: game->pointer->Release(at); break;
  }
}

// Escape, or the page's own back gesture: closes the top panel, else pauses.
EMSCRIPTEN_KEEPALIVE void tarnvelt_back() {
  if (game) game->pointer->Back();
}

EMSCRIPTEN_KEEPALIVE void tarnvelt_visibility(int hidden) {
  if (game) game->world->ApplicationPause(hidden != 0);
}

// A JSON text, valid until the next call; `path` names an object to locate, or is empty.
EMSCRIPTEN_KEEPALIVE const char* tarnvelt_probe(const char* path) {
  static std::string answer;
  answer = game ? tarnvelt::JsonLine(Probe(path)) : "null";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void tarnvelt_reset_frame_cost() {
  if (!game) return;
  game->costedFrames = 0;
  game->totalCostMs = 0.0;
  game->maxCostMs = 0.0;
}

}  // extern "C"

int main() {
  engine::Log::AddSink([](engine::LogLevel level, std::string_view message) {
    tarnvelt_page_log(static_cast<int>(level), std::string(message).c_str());
  });
  const double seed = tarnvelt_page_seed();
  engine::Random::SetGlobalSeed(seed >= 0.0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(seed))
                                            : std::nullopt);
  game = new WebGame();  // lives as long as the page
  game->world = std::make_unique<engine::World>(
      engine::Services{&game->prefs, &game->audio, &game->haptics, &game->platform, &game->presenter});
  game->pointer = std::make_unique<backends::PointerRouter>(*game->world);
  // Our own house cards, as on the desktop.
  tarnvelt::RegisterGamePlayScene(*game->world,
                                  tarnvelt::GameServices{game->ads.Choose(tarnvelt::AdNetworkChoice::House, *game->world)});
  game->world->LoadSceneNow(tarnvelt::kGamePlayScene);
  emscripten_request_animation_frame_loop(Frame, nullptr);
  return 0;
}

#include "app/desktop_game.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "backends/sdl/desktop_platform.hpp"
#include "backends/sdl/desktop_window.hpp"
#include "backends/sdl/font_files.hpp"
#include "backends/sdl/frame_pacer.hpp"
#include "backends/sdl/input_translator.hpp"
#include "backends/sdl/null_haptics_device.hpp"
#include "backends/sdl/sdl_audio_device.hpp"
#include "board/app_constant.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "scene/game_play_scene.hpp"

namespace tarnvelt {

namespace {

bool EnvironmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::string(value) == "1";
}

// 0: no limit.
long FrameLimit() {
  const char* value = std::getenv("TARNVELT_FRAMES");
  return value ? std::strtol(value, nullptr, 10) : 0;
}

void SetDesktopManners() {
  // The window class names the desktop entry (data/tarnvelt.desktop).
  setenv("SDL_VIDEO_X11_WMCLASS", "tarnvelt", 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", "tarnvelt", 0);
  SDL_SetHint(SDL_HINT_APP_NAME, "Tarnvelt");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The first click on an unfocused window plays; a touch arrives once, as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void ReportFirstFrame() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::cerr << "first-frame-us " << std::chrono::duration_cast<std::chrono::microseconds>(now).count()
            << std::endl;
}

// The devices of a desktop run; they outlive the world built on them.
struct DesktopDevices {
  backends::SdlAudioDevice audio;
  backends::NullHapticsDevice haptics;
  backends::DesktopPlatform platform;
};

int Fail(const std::string& message) {
  engine::Log::Error("Tarnvelt cannot start: " + message);
  return 1;
}

// Frames until the player quits (or the frame limit of a measurement is reached).
void RunLoop(engine::World& world, backends::DesktopWindow& window, DesktopDevices& devices) {
  backends::InputTranslator input(world);
  backends::FramePacer pacer;
  const long frameLimit = FrameLimit();
  bool running = true;
  input.SetLetterbox(window.CurrentLetterbox());
  for (long frame = 0; running && (frameLimit <= 0 || frame < frameLimit); ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (input.Handle(event)) {
        case backends::InputTranslator::Action::Quit: running = false; break;
        case backends::InputTranslator::Action::ToggleFullscreen:
          window.ToggleFullscreen();
          [[fallthrough]];
        case backends::InputTranslator::Action::Redraw:
          // Later events of this batch already land in the new fit.
          window.Invalidate();
          input.SetLetterbox(window.CurrentLetterbox());
          break;
        case backends::InputTranslator::Action::None: break;
      }
    }
    devices.audio.Update();
    devices.platform.ReapOpeners();
    world.Frame(pacer.Elapsed());
    pacer.SetRate(devices.platform.TargetFrameRate());
    pacer.WaitForNextFrame();
  }
}

void Play(engine::PreferenceStore& prefs, std::optional<std::uint64_t> seed, backends::DesktopWindow& window) {
  DesktopDevices devices;
  window.drawEveryFrame = EnvironmentFlag("TARNVELT_DRAW_EVERY_FRAME");
  const bool reportFirstFrame = EnvironmentFlag("TARNVELT_REPORT_FIRST_FRAME");
  // The sound device opens once the first frame is on the screen: the player sees the game
  // sooner, and sounds asked for before then wait for it.
  window.onFirstPresent = [&devices, reportFirstFrame] {
    if (reportFirstFrame) ReportFirstFrame();
    devices.audio.Open();
  };
  engine::Random::SetGlobalSeed(seed);
  {
    engine::World world({&prefs, &devices.audio, &devices.haptics, &devices.platform, &window});
    RegisterGamePlayScene(world);
    world.LoadSceneNow(kGamePlayScene);
    RunLoop(world, window, devices);
  }
  window.onFirstPresent = nullptr;
  prefs.Flush();
}

}  // namespace

int RunDesktopGame(engine::PreferenceStore& prefs, std::optional<std::uint64_t> seed, bool fullscreen) {
  SetDesktopManners();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Fail(std::string("no display (") + SDL_GetError() + ")");
  }
  std::string error;
  std::optional<backends::FontFiles> fonts = backends::LocateFonts(error);
  std::unique_ptr<backends::DesktopWindow> window;
  if (fonts) window = backends::DesktopWindow::Open(backends::DesktopPlatform::kLogicalScreen, *fonts, error);
  if (!window) {
    SDL_Quit();
    return Fail(error);
  }
  if (fullscreen) {
    window->ToggleFullscreen();
    window->Invalidate();
  }
  Play(prefs, seed, *window);
  window.reset();
  SDL_Quit();
  return 0;
}

}  // namespace tarnvelt

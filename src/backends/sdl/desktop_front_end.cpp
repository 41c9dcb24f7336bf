#include "backends/sdl/desktop_front_end.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "backends/render/session_listener.hpp"
#include "backends/sdl/desktop_platform.hpp"
#include "backends/sdl/desktop_window.hpp"
#include "backends/sdl/font_files.hpp"
#include "backends/sdl/frame_pacer.hpp"
#include "backends/sdl/input_translator.hpp"
#include "backends/sdl/null_haptics_device.hpp"
#include "backends/sdl/sdl_audio_device.hpp"

namespace backends {

void ShowDesktopMessage(const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tarnvelt", message.c_str(), nullptr);
}

namespace {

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

bool HintIs(const char* name, const char* value) {
  const char* hint = SDL_GetHint(name);
  return hint && std::strcmp(hint, value) == 0;
}

// Loads the OpenGL driver's libraries on a worker while SDL sets up the display: the renderer
// would load them on the main thread, and loading and relocating Mesa's (its drivers are one
// library under many names, with LLVM behind it) is the largest single part of the start.
// They stay loaded, as the driver keeps them. Not for the software renderer or the dummy
// display, which draw without them, nor beside NVIDIA's driver, whose own are used.
// The future waits for the worker when it goes (a future from std::async does).
std::future<void> PreloadGlDriver() {
  if (HintIs(SDL_HINT_RENDER_DRIVER, "software") || HintIs(SDL_HINT_VIDEODRIVER, "dummy") ||
      access("/sys/module/nvidia", F_OK) == 0) {
    return {};
  }
  return std::async(std::launch::async, [] {
    dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    void* vendor = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    char directory[PATH_MAX];
    if (vendor && dlinfo(vendor, RTLD_DI_ORIGIN, directory) == 0) {
      dlopen((std::string(directory) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    }
  });
}

// Feeds this frame's window events to the input; false once the player asked to quit.
bool PumpEvents(InputTranslator& input, DesktopWindow& window) {
  bool running = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (input.Handle(event)) {
      case InputTranslator::Action::Quit: running = false; break;
      case InputTranslator::Action::ToggleFullscreen:
        window.ToggleFullscreen();
        [[fallthrough]];
      case InputTranslator::Action::Redraw:
        // Later events of this batch already land in the new fit.
        window.Invalidate();
        input.SetLetterbox(window.CurrentLetterbox());
        break;
      case InputTranslator::Action::None: break;
    }
  }
  return running;
}

// Blocks until an event is waiting, or at most `timeout`.
void WaitForEvent(std::optional<FramePacer::Clock::duration> timeout) {
  if (!timeout) {
    SDL_WaitEvent(nullptr);
    return;
  }
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
  if (ms > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<long long>(ms, INT_MAX)));
}

}  // namespace

// They outlive the world built on them.
struct DesktopFrontEnd::Devices {
  SdlAudioDevice audio;
  NullHapticsDevice haptics;
  DesktopPlatform platform;
};

DesktopFrontEnd::DesktopFrontEnd() : devices_(std::make_unique<Devices>()) {}

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::Open(std::string& error) {
  SetDesktopManners();
  // SDL's first init loads the session bus's library: before the worker holds the loader.
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    error = std::string("no events (") + SDL_GetError() + ")";
    return nullptr;
  }
  const std::future<void> preload = PreloadGlDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display (") + SDL_GetError() + ")";
    SDL_Quit();
    return nullptr;
  }
  std::optional<FontFiles> fonts = LocateFonts(error);
  std::unique_ptr<DesktopWindow> window;
  if (fonts) window = DesktopWindow::Open(DesktopPlatform::kLogicalScreen, *fonts, error);
  if (!window) {
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<DesktopFrontEnd> frontEnd(new DesktopFrontEnd());
  frontEnd->window_ = std::move(window);
  // The sound device opens once the first frame is on the screen: the player sees the game
  // sooner, and sounds asked for before then wait for it.
  DesktopFrontEnd* self = frontEnd.get();
  self->window_->onFirstPresent = [self] {
    if (self->onFirstFrame_) self->onFirstFrame_();
    self->devices_->audio.Open();
  };
  return frontEnd;
}

DesktopFrontEnd::~DesktopFrontEnd() {
  window_->onFirstPresent = nullptr;
  devices_.reset();
  window_.reset();
  SDL_Quit();
}

engine::Services DesktopFrontEnd::Services(engine::PreferenceStore& prefs) {
  return {&prefs, &devices_->audio, &devices_->haptics, &devices_->platform, window_.get()};
}

void DesktopFrontEnd::ToggleFullscreen() {
  window_->ToggleFullscreen();
  window_->Invalidate();
}

void DesktopFrontEnd::KeepLoopsIn(std::filesystem::path folder, std::string build) {
  devices_->audio.KeepLoopsIn(std::move(folder), std::move(build));
}

void DesktopFrontEnd::DrawEveryFrame(bool on) { window_->drawEveryFrame = on; }

bool DesktopFrontEnd::NetworkReachable() const { return devices_->platform.NetworkReachable(); }

void DesktopFrontEnd::Run(engine::World& world, long frameLimit) {
  InputTranslator input(world);
  input.SetListener(listener_);
  FramePacer pacer;
  input.SetLetterbox(window_->CurrentLetterbox());
  bool running = true;
  for (long frame = 0; running && (frameLimit <= 0 || frame < frameLimit); ++frame) {
    const auto began = FramePacer::Clock::now();
    const bool shown = window_->PresentedFrames() > 0;
    running = PumpEvents(input, *window_);
    devices_->audio.Update();
    devices_->platform.ReapOpeners();
    const engine::Ticks delta = pacer.Elapsed();
    if (listener_) {
      listener_->Window(window_->CurrentLetterbox().Output());
      listener_->Network(devices_->platform.NetworkReachable());
      listener_->Frame(delta);
    }
    world.Frame(delta);
    pacer.SetRate(devices_->platform.TargetFrameRate());
    // While the world has nothing to do, the loop sleeps until an event or its next timer;
    // a recorded session runs every frame, so that its record holds every frame.
    std::int64_t quiet = 0;
    if (!window_->drawEveryFrame && !listener_ && running) {
      quiet = world.QuietFrames(pacer.FrameTicks());
      // Frames slept through count towards a measurement's limit.
      if (frameLimit > 0) quiet = std::min<std::int64_t>(quiet, frameLimit - frame - 1);
      // Nothing changes while it sleeps, so the screen must show this frame's state.
      if (quiet > 0) window_->Settle(world);
    }
    const auto pass = std::chrono::duration_cast<std::chrono::microseconds>(FramePacer::Clock::now() - began);
    const auto waited = window_->TakePresentWait();
    if (shown) {
      longestFrame_ = std::max(longestFrame_, pass);
      longestWork_ = std::max(longestWork_, pass - waited);
    }
    const std::int64_t slept = pacer.WaitForNextFrame(quiet, WaitForEvent);
    world.SkipFrames(slept, pacer.FrameTicks());
    frame += slept;
  }
}

engine::Presenter& DesktopFrontEnd::Presenter() { return *window_; }

bool DesktopFrontEnd::Watch(engine::Ticks frameTime) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
    if (event.type != SDL_WINDOWEVENT) continue;
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      window_->Invalidate();
    }
  }
  const auto now = std::chrono::steady_clock::now();
  watchDue_ = watchDue_.value_or(now) + std::chrono::microseconds(frameTime * 1000000 / engine::kTicksPerSecond);
  std::this_thread::sleep_until(*watchDue_);
  return true;
}

}  // namespace backends

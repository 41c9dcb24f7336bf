#include "backends/sdl/desktop_window.hpp"

#include <algorithm>
#include <ctime>

#include "backends/sdl/icon_cache.hpp"
#include "backends/render/icon_files.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "engine/log.hpp"

namespace backends {

namespace {

// The accelerated renderer with vsync, else the software one.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  if (SDL_Renderer* accelerated =
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
    return accelerated;
  }
  engine::Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "): drawing in software");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The processor time this thread has used.
std::chrono::nanoseconds ThreadTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(engine::Vec2 logicalScreen, const FontFiles& fonts,
                                                   std::string& error) {
  // Drawing in 2D never tests depth, and SDL asks for a depth buffer by default. Without one
  // a driver on the processor drops what a later opaque draw covers whole and fills
  // screen-aligned rectangles on its fast path, instead of shading every pixel of each.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("Tarnvelt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                                        kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = std::string("no window could be opened: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  SDL_Renderer* renderer = CreateRenderer(window);
  if (!renderer) {
    error = std::string("no renderer could be created: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return nullptr;
  }
  std::unique_ptr<DesktopWindow> desktop(new DesktopWindow(window, renderer, logicalScreen));
  desktop->scene_ = SceneRenderer::Create(renderer, fonts, error);
  if (!desktop->scene_) return nullptr;
  return desktop;
}

DesktopWindow::DesktopWindow(SDL_Window* window, SDL_Renderer* renderer, engine::Vec2 logicalScreen)
    : window_(window), renderer_(renderer), logical_(logicalScreen) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  letterbox_ = MeasureLetterbox();
}

DesktopWindow::~DesktopWindow() {
  if (icon_.valid()) SDL_FreeSurface(icon_.get());
  scene_.reset();  // its textures belong to the renderer
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

Letterbox DesktopWindow::MeasureLetterbox() const {
  int pointsW = 0;
  int pointsH = 0;
  int pixelsW = 0;
  int pixelsH = 0;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  if (SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH) != 0) {
    pixelsW = pointsW;
    pixelsH = pointsH;
  }
  return Letterbox(logical_, {static_cast<float>(pointsW), static_cast<float>(pointsH)},
                   {static_cast<float>(pixelsW), static_cast<float>(pixelsH)});
}

void DesktopWindow::Invalidate() {
  invalidated_ = true;
  letterbox_ = MeasureLetterbox();
}

void DesktopWindow::Present(engine::World& world) {
  lookedLast_ = false;
  if (icon_.valid() && icon_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    if (SDL_Surface* icon = icon_.get()) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
  // Once the screen has stood still for a while, it is looked at only every few frames: a
  // change the game makes on its own then shows at most a frame or two late, and a still
  // screen costs a fraction. Input and anything that moves are looked at every frame.
  const bool watch = invalidated_ || drawEveryFrame || world.AnimationPending() || world.Input().Changed() ||
                     stillFrames_ < kStillFramesBeforeIdle;
  if (!watch && ++idleFrames_ % kIdleLookEvery != 0) return;
  Look(world);
}

void DesktopWindow::Settle(engine::World& world) {
  if (!lookedLast_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) Look(world);
}

void DesktopWindow::Look(engine::World& world) {
  lookedLast_ = true;
  list_.Build(world);
  if (!invalidated_ && !drawEveryFrame && list_.Signature() == lastSignature_) {
    ++stillFrames_;
    return;
  }
  stillFrames_ = 0;
  invalidated_ = false;
  lastSignature_ = list_.Signature();
  scene_->Draw(list_, letterbox_);
  const auto wall = std::chrono::steady_clock::now();
  const auto working = ThreadTime();
  SDL_RenderPresent(renderer_);
  presentWait_ += std::max(std::chrono::nanoseconds(0),
                           (std::chrono::steady_clock::now() - wall) - (ThreadTime() - working));
  if (++presented_ == 1) {
    if (onFirstPresent) onFirstPresent();
    // The crown on the title bar and in the task switcher is not needed for the first frame,
    // and rasterising it would hold up the next: made on a worker, set once it is there.
    icon_ = std::async(std::launch::async, [] { return RasterizeSvg(IconSvg("crown"), 64); });
  }
}

std::chrono::microseconds DesktopWindow::TakePresentWait() {
  const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(presentWait_);
  presentWait_ = {};
  return wait;
}

void DesktopWindow::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    engine::Log::Warning(std::string("Full screen could not be switched: ") + SDL_GetError());
  }
}

}  // namespace backends

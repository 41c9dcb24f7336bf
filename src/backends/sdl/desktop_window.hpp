#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "backends/render/draw_list.hpp"
#include "backends/sdl/font_files.hpp"
#include "backends/render/letterbox.hpp"
#include "engine/world.hpp"

namespace backends {

class SceneRenderer;

// The game's window: portrait, resizable, high-density aware, the logical screen letterboxed
// into it. As the world's presenter it draws a frame only when something visible changed
// since the last one (or the window asks for it), so a still screen costs almost nothing.
class DesktopWindow : public engine::Presenter {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  // Below this the tiles get too small to hit: a third of their logical size.
  static constexpr int kMinimumWidth = 360;
  static constexpr int kMinimumHeight = 640;
  // A screen unchanged for this many frames is idle and looked at every kIdleLookEvery frames.
  static constexpr int kStillFramesBeforeIdle = 30;
  static constexpr int kIdleLookEvery = 3;

  // nullptr with `error` set when no window, renderer or font can be had.
  static std::unique_ptr<DesktopWindow> Open(engine::Vec2 logicalScreen, const FontFiles& fonts, std::string& error);
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  void Present(engine::World& world) override;
  // The loop is about to sleep on a still world: draws its state now if the last frame did
  // not look at it.
  void Settle(engine::World& world);
  // The window was exposed or resized: the fit is measured again and the next frame is drawn
  // even if nothing in the scene changed.
  void Invalidate();
  void ToggleFullscreen();
  // How the logical screen sits in the window, as last measured.
  const Letterbox& CurrentLetterbox() const { return letterbox_; }
  // Presenting waits for the display's refresh, so the loop need not sleep after it.
  bool Vsync() const { return vsync_; }
  std::int64_t PresentedFrames() const { return presented_; }
  // For measurements: how long presenting kept this thread waiting since the last call (for
  // the display's refresh, or for the graphics driver's own threads) rather than working:
  // the presents' wall-clock time less this thread's processor time in them.
  std::chrono::microseconds TakePresentWait();

  // For measurements: draw every frame, still or not.
  bool drawEveryFrame = false;
  // Called once, right after the first frame is presented.
  std::function<void()> onFirstPresent;

 private:
  DesktopWindow(SDL_Window* window, SDL_Renderer* renderer, engine::Vec2 logicalScreen);
  Letterbox MeasureLetterbox() const;
  // Builds the draw list and draws it if it differs from the one on the screen.
  void Look(engine::World& world);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  engine::Vec2 logical_;
  Letterbox letterbox_;
  std::unique_ptr<SceneRenderer> scene_;
  DrawList list_;
  std::uint64_t lastSignature_ = 0;
  bool invalidated_ = true;
  int stillFrames_ = 0;
  int idleFrames_ = 0;
  bool lookedLast_ = false;
  bool vsync_ = false;
  std::int64_t presented_ = 0;
  std::chrono::nanoseconds presentWait_{0};
  std::future<SDL_Surface*> icon_;  // the window's icon, being drawn
};

}  // namespace backends

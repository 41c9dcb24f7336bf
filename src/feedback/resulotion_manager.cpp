/*
 * Takes the platform's screen size and applies it to whichever of canvas and line is set; a 1080
 * by 1920 screen puts line at (-540, -960).
 */
#include "feedback/resulotion_manager.hpp"

#include "engine/canvas_scaler.hpp"
#include "engine/game_object.hpp"
#include "engine/services.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

void ResulotionManager::SetResolution() {
  const engine::Vec2 screen = GetWorld().GetPlatform().ScreenSize();
  x = screen.x;
  y = screen.y;
  lineX = x * 0.5f;
  lineY = y * 0.5f;
  if (line) line->position = {-lineX, -lineY, 0.0f};
  if (canvas) {
    canvas->referenceResolution = {x, y};
    canvas->Refresh();
  }
}


}  // namespace tarnvelt

/*
 * Finds what a press lands on by walking the world's visible objects in drawing order and keeping
 * the last match, so whatever is drawn on top wins. The button and text field lookups both start
 * from that top object and climb its parents. The key lookups put each marked button through the
 * same test at its own centre, so a key reaches only what a press there would.
 */
#include "backends/render/ui_hit_test.hpp"

#include <cmath>
#include <functional>

#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text_input.hpp"
#include "engine/world.hpp"

namespace backends {

namespace {

// Visible objects in drawing order.
void ForEachVisible(const engine::World& world, const std::function<void(const engine::GameObject&)>& visit) {
  // Parents come before their children, and an inactive or destroyed object takes its whole
  // subtree out of the walk.
  std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
    if (!object.ActiveInHierarchy() || object.Destroyed()) return;
    visit(object);
    for (const auto& child : object.Children()) walk(*child);
  };
  for (const auto& root : world.Roots()) walk(*root);
}

// A disabled component lets presses through to what lies below. Interactable is not asked here, so
// a greyed-out button still blocks what it covers.
bool TakesPresses(const engine::GameObject& object) {
  const auto* image = object.GetComponent<engine::Image>();
  const auto* button = object.GetComponent<engine::Button>();
  return (image && image->Enabled()) || (button && button->Enabled());
}

// The topmost visible object under the point that takes presses.
const engine::GameObject* TopObjectAt(const engine::World& world, engine::Vec2 point) {
  const engine::GameObject* top = nullptr;
  ForEachVisible(world, [&](const engine::GameObject& object) {
    if (TakesPresses(object) && RectOf(object).Contains(point)) top = &object;
  });
  return top;
}

// The last, in drawing order, of the buttons marked for a key that a press could reach now.
engine::Button* TopmostReachable(const engine::World& world, bool engine::Button::*key) {
  engine::Button* found = nullptr;
  ForEachVisible(world, [&](const engine::GameObject& object) {
    auto* button = object.GetComponent<engine::Button>();
    // A marked button whose centre lies under another object's image is passed over, even if its
    // edges show.
    if (button && button->*key && ButtonAt(world, RectOf(object).centre) == button) found = button;
  });
  return found;
}

}  // namespace

bool ScreenRect::Contains(engine::Vec2 point) const {
  // Edges count as inside: centre 100 and width 40 take x from 80 to 120.
  return std::fabs(point.x - centre.x) <= size.x * 0.5f && std::fabs(point.y - centre.y) <= size.y * 0.5f;
}

ScreenRect RectOf(const engine::GameObject& object) {
  const engine::Vec3 scale = object.WorldScale();
  const float unit = object.GetWorld().CanvasScale();
  // A mirrored object has a negative scale; without fabs its size would be negative and Contains
  // would refuse every point.
  return {object.ScreenPosition(),
          {std::fabs(object.size.x * scale.x * unit), std::fabs(object.size.y * scale.y * unit)}};
}

engine::Button* ButtonAt(const engine::World& world, engine::Vec2 point) {
  for (const engine::GameObject* object = TopObjectAt(world, point); object; object = object->Parent()) {
    if (auto* button = object->GetComponent<engine::Button>()) {
      // The nearest button decides alone: when it cannot be pressed, the climb ends instead of
      // pressing a button further out.
      return button->Enabled() && button->interactable ? button : nullptr;
    }
  }
  return nullptr;
}

engine::TextInput* TextInputAt(const engine::World& world, engine::Vec2 point) {
  for (const engine::GameObject* object = TopObjectAt(world, point); object; object = object->Parent()) {
    if (auto* input = object->GetComponent<engine::TextInput>()) return input->interactable ? input : nullptr;
  }
  return nullptr;
}

engine::Button* BackButton(const engine::World& world) { return TopmostReachable(world, &engine::Button::backKey); }

engine::Button* ConfirmButton(const engine::World& world) {
  return TopmostReachable(world, &engine::Button::confirmKey);
}

}  // namespace backends

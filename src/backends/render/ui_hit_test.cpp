#include "backends/render/ui_hit_test.hpp"

#include <cmath>
#include <functional>
#include <string_view>

#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/world.hpp"

namespace backends {

namespace {

// Visible objects in drawing order.
void ForEachVisible(const engine::World& world, const std::function<void(const engine::GameObject&)>& visit) {
  std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
    if (!object.ActiveInHierarchy() || object.Destroyed()) return;
    visit(object);
    for (const auto& child : object.Children()) walk(*child);
  };
  for (const auto& root : world.Roots()) walk(*root);
}

bool TakesPresses(const engine::GameObject& object) {
  const auto* image = object.GetComponent<engine::Image>();
  const auto* button = object.GetComponent<engine::Button>();
  return (image && image->Enabled()) || (button && button->Enabled());
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

engine::Button* TopmostReachable(const engine::World& world, std::string_view nameSuffix) {
  engine::Button* found = nullptr;
  ForEachVisible(world, [&](const engine::GameObject& object) {
    if (!EndsWith(object.Name(), nameSuffix)) return;
    auto* button = object.GetComponent<engine::Button>();
    if (button && ButtonAt(world, RectOf(object).centre) == button) found = button;
  });
  return found;
}

}  // namespace

bool ScreenRect::Contains(engine::Vec2 point) const {
  return std::fabs(point.x - centre.x) <= size.x * 0.5f && std::fabs(point.y - centre.y) <= size.y * 0.5f;
}

ScreenRect RectOf(const engine::GameObject& object) {
  const engine::Vec3 scale = object.WorldScale();
  const float unit = object.GetWorld().CanvasScale();
  return {object.ScreenPosition(),
          {std::fabs(object.size.x * scale.x * unit), std::fabs(object.size.y * scale.y * unit)}};
}

engine::Button* ButtonAt(const engine::World& world, engine::Vec2 point) {
  const engine::GameObject* top = nullptr;
  ForEachVisible(world, [&](const engine::GameObject& object) {
    if (TakesPresses(object) && RectOf(object).Contains(point)) top = &object;
  });
  for (const engine::GameObject* object = top; object; object = object->Parent()) {
    if (auto* button = object->GetComponent<engine::Button>()) {
      return button->Enabled() && button->interactable ? button : nullptr;
    }
  }
  return nullptr;
}

engine::Button* BackButton(const engine::World& world) {
  if (engine::Button* close = TopmostReachable(world, "CloseBtn")) return close;
  return TopmostReachable(world, "PauseBtn");
}

}  // namespace backends

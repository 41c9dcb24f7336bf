#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

// The three pages of a lowest-tile removal: the block unlocked, the block added to the
// spawn range, the block eliminated. Each close releases the removal's next stage.
class RemoveTilePanel : public engine::Panel<RemoveTilePanel> {
 public:
  static constexpr double kBackDelay = 0.5;
  static constexpr double kHideDelay = 0.85;

  engine::Text* highestNumText = nullptr;
  engine::Text* titleText = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Image* block = nullptr;
  engine::GameObject* star = nullptr;
  // A line of our own under the description: what the page changes for the player.
  engine::Text* detailText = nullptr;

  RemoveTilePanel();
  bool CallOperation(std::string_view name) override;

  void CloseBtn();
  void HideItems() { FireTrigger("Out"); }
  void ShowItems() { FireTrigger("In"); }
  void PanelBackAnimation();
  void TempDel() { Hide(); }

 protected:
  // Each removal opens on its first page, star included (the second page hides it).
  void OnShown() override;
};

}  // namespace tarnvelt

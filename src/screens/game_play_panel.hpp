#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

class UiManager;

// The game screen around the board: coins, the chain's preview tile, the in-play buttons.
// It is not modal: showing it does not lock the board.
class GamePlayPanel : public engine::Panel<GamePlayPanel> {
 public:
  // Scene-supplied.
  engine::Image* demoTile = nullptr;
  engine::Text* demoTileText = nullptr;
  engine::Text* coinText = nullptr;
  engine::GameObject* coinbar = nullptr;
  engine::GameObject* setting = nullptr;
  UiManager* uiManager = nullptr;

  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnShown() override;
};

}  // namespace tarnvelt

/*
 * Declares the panel that announces a new highest block; the grid's routine fills its public
 * fields and tests the ones it uses for null first.
 */
#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

// A new highest block: shown between its half and its double.
class HighestBlockPanel : public engine::Panel<HighestBlockPanel> {
 public:
  engine::Text* previousBlockText = nullptr;
  engine::Image* prevBlock = nullptr;
  engine::Text* highestBlockText = nullptr;
  engine::Image* currBlock = nullptr;
  engine::Text* nextBlockText = nullptr;
  engine::Image* nextBlock = nullptr;
  // Holds the coins really added, such as "+42".
  engine::Text* gemText = nullptr;
  engine::GameObject* particle = nullptr;

  HighestBlockPanel();
  bool CallOperation(std::string_view name) override;

  // Only starts the exit; hiding waits for the handler named here.
  void CloseBtn() { CloseWith("OnCloseEndAnimation"); }
  void OnCloseEndAnimation();
  void OnEndPanelAnimation() { FireIdle(); }
  void Start2xBar();
};

}  // namespace tarnvelt

#pragma once

#include <string_view>

#include "engine/panel.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

// A panel for one stage of a lowest-tile removal. Closing it sets the stage's flag, which
// releases the removal waiting at that stage. Nothing opens these panels at present: the
// removal shows its stages on its own panel.
class StagePanel : public engine::PanelBase {
 public:
  engine::Text* prevBlockText = nullptr;
  engine::Image* prevBlock = nullptr;
  engine::Text* currBlockText = nullptr;
  engine::Text* nextBlockText = nullptr;
  engine::Image* nextBlock = nullptr;
  engine::GameObject* particle = nullptr;

  bool CallOperation(std::string_view name) override;

  void CloseBtn() { CloseWith("OnCloseEndAnimation"); }
  void OnCloseEndAnimation();
  void OnEndPanelAnimation() { FireIdle(); }
  void ShowParticle();

 protected:
  explicit StagePanel(bool& stageFlag);
  StagePanel(const StagePanel&) = default;

 private:
  bool* stageFlag_;
};

class NewBlockPanel : public engine::Behaviour<NewBlockPanel, StagePanel> {
 public:
  engine::Text* gemRewardText = nullptr;
  NewBlockPanel();
  bool CallOperation(std::string_view name) override;
  void Start2xBar() { ShowParticle(); }
};

class NewBlockAddedPanel : public engine::Behaviour<NewBlockAddedPanel, StagePanel> {
 public:
  NewBlockAddedPanel();
};

class BlockEliminatePanel : public engine::Behaviour<BlockEliminatePanel, StagePanel> {
 public:
  BlockEliminatePanel();
  bool CallOperation(std::string_view name) override;
  void SetParticle() { ShowParticle(); }
};

}  // namespace tarnvelt

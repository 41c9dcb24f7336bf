/*
 * Closes a stage panel in two steps: CloseBtn passes the name OnCloseEndAnimation to CloseWith,
 * and that operation then raises the stage's flag and hides the panel. Each derived panel hands
 * its own AppConstant flag to the shared base. Two of them look up their own operation first and
 * fall back to the base's names.
 */
#include "progression/stage_panels.hpp"

#include "board/app_constant.hpp"
#include "engine/game_object.hpp"

namespace tarnvelt {

// Keeps the flag's address, not its value, so the flag must outlive the panel and its copies.
StagePanel::StagePanel(bool& stageFlag) : stageFlag_(&stageFlag) { lockFlag = &AppConstant::isUiActive; }

bool StagePanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"CloseBtn", &StagePanel::CloseBtn},
                            {"OnCloseEndAnimation", &StagePanel::OnCloseEndAnimation},
                            {"OnEndPanelAnimation", &StagePanel::OnEndPanelAnimation}});
}


void StagePanel::OnCloseEndAnimation() {
  *stageFlag_ = true;
  Hide();
}

void StagePanel::ShowParticle() {
  if (particle) particle->SetActive(true);
}

NewBlockPanel::NewBlockPanel() : Behaviour(AppConstant::isNewBlockPanelActive) {}

bool NewBlockPanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"Start2xBar", &NewBlockPanel::Start2xBar}}) ||
         StagePanel::CallOperation(name);
}


NewBlockAddedPanel::NewBlockAddedPanel() : Behaviour(AppConstant::isNewBlockAddedActive) {}

BlockEliminatePanel::BlockEliminatePanel() : Behaviour(AppConstant::isRemoveBlockActive) {}

bool BlockEliminatePanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"SetParticle", &BlockEliminatePanel::SetParticle}}) ||
         StagePanel::CallOperation(name);
}

}  // namespace tarnvelt

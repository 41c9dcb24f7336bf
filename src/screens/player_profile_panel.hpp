#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.hpp"

namespace engine {
class GameObject;
}

namespace tarnvelt {

class GridHolder;
class ProfileButton;

// The player profile: the name entry and one counter row per unit suffix.
class PlayerProfilePanel : public engine::Behaviour<PlayerProfilePanel> {
 public:
  // Scene-supplied.
  ProfileButton* profileBtn = nullptr;
  engine::GameObject* btnParent = nullptr;
  engine::GameObject* playerName = nullptr;

  std::vector<engine::GameObject*> buttons;
  GridHolder* grid = nullptr;
  std::int32_t xx = 0;

  PlayerProfilePanel() : Behaviour(false) {}
  void Start() override;
  bool CallOperation(std::string_view name) override;

  void AddButtonsAndValues();
  void UpdateValues(engine::GameObject& obj, std::int32_t i);
  // Refreshes every row from the stored counters.
  void RefreshRows();
  void CloseBtn();
  void ChangeAndsaveName();
};

}  // namespace tarnvelt

#pragma once

#include <vector>

#include "engine/component.hpp"
#include "tutorial/tutorial.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace tarnvelt {

// The tutorial overlay over the game screen: the steps, their heading and description,
// and the hand pointer. While it is up the coin bar and the settings button stay hidden.
class TutorialManager : public engine::Behaviour<TutorialManager> {
 public:
  // Scene-supplied.
  std::vector<Tutorial> tutorials;
  engine::Text* headingText = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::GameObject* hand = nullptr;

  TutorialManager() : Behaviour(false) {}
  void OnEnable() override { ShowGameScreenExtras(false); }
  void OnDisable() override { ShowGameScreenExtras(true); }

 private:
  static void ShowGameScreenExtras(bool shown);
};

}  // namespace tarnvelt

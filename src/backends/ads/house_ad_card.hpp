#pragma once

#include <functional>
#include <string_view>

#include "engine/component.hpp"

namespace engine {
class GameObject;
class Pointer;
class Text;
class World;
}  // namespace engine

namespace backends {

// What a house card says: honest content about this game, no products.
struct HouseCardContent {
  const char* icon;
  const char* title;
  const char* line;
};
// The cards in the order they are served; the banner shows their lines.
const HouseCardContent& HouseCardAt(int index);

// A full-screen house card on screen. A rewarded card counts down whole seconds before it
// grants its reward and shows its close button; others can be closed at once. It changes
// (and so is drawn again) only when its countdown number does.
class HouseAdCard : public engine::Behaviour<HouseAdCard> {
 public:
  std::function<void()> onReward;
  std::function<void()> onClosed;
  int secondsLeft = 0;
  engine::Text* countdownText = nullptr;
  engine::GameObject* closeButton = nullptr;

  HouseAdCard() : Behaviour(false) {}
  // A copy holds nothing until it wakes.
  HouseAdCard(const HouseAdCard& other);
  ~HouseAdCard() override;
  // The card covers the game: the board takes no touches while it is up.
  void Awake() override;
  void Start() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CloneMap& map) override;

  void Tick();
  void Close();
  void ShowCountdown();

 private:
  engine::Pointer* heldPointer_ = nullptr;
};

// Builds a card as a root object above everything else; `rewardSeconds` 0 for a card that
// pays nothing.
HouseAdCard& BuildHouseAdCard(engine::World& world, const HouseCardContent& content, int rewardSeconds);

// The banner strip at the bottom of the screen, below the board and every button, from the
// next frame on (out of sight until then).
engine::GameObject& BuildHouseBanner(engine::World& world, const HouseCardContent& content);

}  // namespace backends

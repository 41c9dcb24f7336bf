#pragma once

#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace engine {
class GameObject;
}

namespace tarnvelt {

class BlockEliminatePanel;
class DoubleBlockPanel;
class GameOverPanel;
class GamePlayPanel;
class HighestBlockPanel;
class NewBlockAddedPanel;
class NewBlockPanel;
class RemoveTilePanel;
class RewardPanel;

// The screen controller: holds every screen and panel of the scene, so any part of the game
// reaches a panel through `uiManager`.
class UiManager : public engine::Behaviour<UiManager> {
 public:
  static inline UiManager* uiManager = nullptr;

  // Scene-supplied.
  GameOverPanel* gameOverPanel = nullptr;
  GamePlayPanel* gamePlayPanel = nullptr;
  NewBlockPanel* newBlockPanel = nullptr;
  NewBlockAddedPanel* newBlockAddedPanel = nullptr;
  BlockEliminatePanel* blockEliminatePanel = nullptr;
  HighestBlockPanel* highestBlockPanel = nullptr;
  DoubleBlockPanel* doubleItPanel = nullptr;
  RemoveTilePanel* removeTilePanel = nullptr;
  RewardPanel* rewardPanel = nullptr;
  engine::GameObject* swapPowerPanel = nullptr;
  engine::GameObject* hamerPowerPanel = nullptr;
  std::string kingSprite = "crown";
  std::string swapHighlightSprite;
  std::string selctedTileSprite;

  // In-play ad pacing state.
  bool isAdLoad = false;
  bool isAdLoadForHigestBlock = false;
  bool isHighestBlockAdReady = false;
  float highestBlockShowTimer = 0.0f;

  UiManager() : Behaviour(false) {}
  ~UiManager() override;

  void Awake() override;
  void Start() override;
  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CloneMap& map) override;

  void PlaySound(std::string_view str);
  void OnGameFailed();
  // Writes the coin balance into the coin texts.
  void UpdateCoin();
  // Asks whether an in-play interstitial is due at the end of a move. No ad controller
  // exists yet, so none is ever due and the move simply ends.
  void CheckAdifShown();
  // An interstitial after a milestone above 4000. With no ad controller yet no interstitial
  // is ever loaded, so nothing is shown.
  void ShowInterAdOnHighestBlock();
};

}  // namespace tarnvelt

#pragma once

#include <string>
#include <string_view>

#include "engine/component.hpp"

namespace engine {
class GameObject;
}

namespace tarnvelt {

class BlockEliminatePanel;
class DailyBonusPanel;
class DoubleBlockPanel;
class GameOverPanel;
class GamePlayPanel;
class HighestBlockPanel;
class InterstitialAdAppearingPanel;
class InAppStorePanel;
class LostProgressPanel;
class MainMenuPanel;
class NewBlockAddedPanel;
class NewBlockPanel;
class PausePanel;
class PlayerProfilePanel;
class RateUsPanel;
class RemoveTilePanel;
class RewardPanel;
class SettingPanel;
class TutorialManager;

// The screen controller: holds every screen and panel of the scene, so any part of the game
// reaches a panel through `uiManager`.
class UiManager : public engine::Behaviour<UiManager> {
 public:
  // One per thread that runs a game.
  static inline thread_local UiManager* uiManager = nullptr;

  // Scene-supplied.
  GameOverPanel* gameOverPanel = nullptr;
  GamePlayPanel* gamePlayPanel = nullptr;
  PlayerProfilePanel* playerProfileSc = nullptr;
  MainMenuPanel* mainmenuPanel = nullptr;
  RateUsPanel* rateusPanel = nullptr;
  SettingPanel* settingPanel = nullptr;
  PausePanel* pausePanel = nullptr;
  NewBlockPanel* newBlockPanel = nullptr;
  NewBlockAddedPanel* newBlockAddedPanel = nullptr;
  BlockEliminatePanel* blockEliminatePanel = nullptr;
  HighestBlockPanel* highestBlockPanel = nullptr;
  DoubleBlockPanel* doubleItPanel = nullptr;
  InAppStorePanel* inAppPanel = nullptr;
  DailyBonusPanel* dailyBonusPanel = nullptr;
  LostProgressPanel* progressLostPanel = nullptr;
  TutorialManager* tutorialManager = nullptr;
  RemoveTilePanel* removeTilePanel = nullptr;
  RewardPanel* rewardPanel = nullptr;
  InterstitialAdAppearingPanel* interstitialAdPanel = nullptr;
  engine::GameObject* playerProfile = nullptr;
  engine::GameObject* swapPowerPanel = nullptr;
  engine::GameObject* hamerPowerPanel = nullptr;
  engine::GameObject* fadeCanvas = nullptr;
  std::string kingSprite = "crown";
  std::string swapHighlightSprite;
  std::string selctedTileSprite;

  // In-play ad pacing state: the regular interstitial is due; the hold-off after one runs.
  static constexpr float kHoldOffSeconds = 40.0f;
  bool isAdLoad = false;
  bool isAdLoadForHigestBlock = false;
  float highestBlockShowTimer = 0.0f;

  UiManager() = default;
  ~UiManager() override;

  void Awake() override;
  void Start() override;
  // Counts play time towards the next in-play interstitial; nothing else each frame. It
  // counts the game time since its previous count, so a still screen may sleep until the
  // countdown runs out.
  void Update() override;
  bool UpdateHasWork() const override;
  engine::Ticks UpdateDueAt() const override;
  bool CallOperation(std::string_view name) override;

  void PlaySound(std::string_view str);
  void OnGameFailed();
  // Writes the coin balance into the coin texts.
  void UpdateCoin();
  // At the end of every settled move: a due, loaded interstitial starts its countdown.
  void CheckAdifShown();
  // After a milestone above 4000: an interstitial at once, unless one is due or has just
  // been shown.
  void ShowInterAdOnHighestBlock();

 private:
  // The countdowns run: in play, online, no interstitial due yet.
  bool Counting() const;

  bool isHighestBlockAdReady = false;
  engine::Ticks lastUpdate_ = 0;
  bool counted_ = false;
};

}  // namespace tarnvelt

#include "screens/ui_manager.hpp"

#include "board/app_constant.hpp"
#include "board/stored_numbers.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"
#include "progression/double_block_panel.hpp"
#include "progression/game_over_panel.hpp"
#include "progression/highest_block_panel.hpp"
#include "progression/remove_tile_panel.hpp"
#include "progression/reward_panel.hpp"
#include "progression/stage_panels.hpp"
#include "screens/game_play_panel.hpp"

namespace tarnvelt {

UiManager::~UiManager() {
  if (uiManager == this) uiManager = nullptr;
}

void UiManager::Awake() {
  if (uiManager == nullptr) uiManager = this;
  GetWorld().GetPlatform().SetNeverSleep(true);
}

void UiManager::Start() { Invoke("UpdateCoin", 0.25); }

bool UiManager::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"UpdateCoin", &UiManager::UpdateCoin},
                            {"OnGameFailed", &UiManager::OnGameFailed},
                            {"CheckAdifShown", &UiManager::CheckAdifShown},
                            {"ShowInterAdOnHighestBlock", &UiManager::ShowInterAdOnHighestBlock}});
}

void UiManager::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(gameOverPanel);
  map.RemapInPlace(gamePlayPanel);
  map.RemapInPlace(newBlockPanel);
  map.RemapInPlace(newBlockAddedPanel);
  map.RemapInPlace(blockEliminatePanel);
  map.RemapInPlace(highestBlockPanel);
  map.RemapInPlace(doubleItPanel);
  map.RemapInPlace(removeTilePanel);
  map.RemapInPlace(rewardPanel);
  map.RemapInPlace(swapPowerPanel);
  map.RemapInPlace(hamerPowerPanel);
}

void UiManager::PlaySound(std::string_view str) {
  if (SoundManager::instance) SoundManager::instance->Play(str);
}

void UiManager::OnGameFailed() {
  AppConstant::isUiActive = true;
  if (gameOverPanel) gameOverPanel->Show();
}

void UiManager::UpdateCoin() {
  std::string coins = std::to_string(ReadStored(GetWorld().Prefs(), AppConstant::gameCoinsCount, kCoinRange));
  if (gamePlayPanel && gamePlayPanel->coinText) gamePlayPanel->coinText->SetText(coins);
}

void UiManager::CheckAdifShown() {}

void UiManager::ShowInterAdOnHighestBlock() {}

}  // namespace tarnvelt

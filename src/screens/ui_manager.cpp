#include "screens/ui_manager.hpp"

#include "board/app_constant.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/sound_manager.hpp"
#include "screens/game_over_panel.hpp"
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
                            {"CheckAdifShown", &UiManager::CheckAdifShown}});
}

void UiManager::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(gameOverPanel);
  map.RemapInPlace(gamePlayPanel);
}

void UiManager::PlaySound(std::string_view str) {
  if (SoundManager::instance) SoundManager::instance->Play(str);
}

void UiManager::OnGameFailed() {
  AppConstant::isUiActive = true;
  if (gameOverPanel) gameOverPanel->Show();
}

void UiManager::UpdateCoin() {
  std::string coins = std::to_string(GetWorld().Prefs().GetInt(AppConstant::gameCoinsCount));
  if (gamePlayPanel && gamePlayPanel->coinText) gamePlayPanel->coinText->SetText(coins);
}

void UiManager::CheckAdifShown() {}

}  // namespace tarnvelt

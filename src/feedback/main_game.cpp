/*
 * Forwards haptic requests straight to the world's device, one method per kind, without consulting
 * a preference. The methods hold no state and share one signature, which lets CallOperation list
 * them in a single table and run them by name.
 */
#include "feedback/main_game.hpp"

#include "engine/services.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

using engine::HapticKind;

void MainGame::softVibration() { GetWorld().Haptics().Play(HapticKind::SoftImpact); }
void MainGame::FailureVibration() { GetWorld().Haptics().Play(HapticKind::Failure); }
void MainGame::lightVibration() { GetWorld().Haptics().Play(HapticKind::LightImpact); }
void MainGame::RigidVibration() { GetWorld().Haptics().Play(HapticKind::RigidImpact); }
void MainGame::SelectionVibration() { GetWorld().Haptics().Play(HapticKind::Selection); }
void MainGame::WarningVibration() { GetWorld().Haptics().Play(HapticKind::Warning); }
void MainGame::SuccessVibration() { GetWorld().Haptics().Play(HapticKind::Success); }

bool MainGame::CallOperation(std::string_view name) {
  // The spellings mix cases: softVibration and lightVibration begin in lower case, the other five
  // in upper case. A new method needs a row here to be callable by name.
  return engine::CallNamed(*this, name,
                           {{"softVibration", &MainGame::softVibration},
                            {"FailureVibration", &MainGame::FailureVibration},
                            {"lightVibration", &MainGame::lightVibration},
                            {"RigidVibration", &MainGame::RigidVibration},
                            {"SelectionVibration", &MainGame::SelectionVibration},
                            {"WarningVibration", &MainGame::WarningVibration},
                            {"SuccessVibration", &MainGame::SuccessVibration}});
}

}  // namespace tarnvelt

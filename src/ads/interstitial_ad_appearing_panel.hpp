#pragma once

#include "engine/panel.hpp"
#include "engine/routine.hpp"

namespace engine {
class Text;
}

namespace tarnvelt {

// The notice before an in-play interstitial: counts 3, 2, 1, then shows the ad and hides
// itself. The board takes no touches meanwhile.
class InterstitialAdAppearingPanel : public engine::Panel<InterstitialAdAppearingPanel> {
 public:
  static constexpr double kStepSeconds = 0.66;
  static constexpr float kRegularInterval = 150.0f;

  // Scene-supplied.
  engine::Text* timerText = nullptr;

  int dummytext = 3;

  InterstitialAdAppearingPanel();
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void OnShown() override;

 private:
  engine::Routine Countdown();
};

}  // namespace tarnvelt

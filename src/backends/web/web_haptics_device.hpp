#pragma once

#include "engine/services.hpp"

namespace backends {

// Haptics through navigator.vibrate where the browser has it; a pattern per kind.
class WebHapticsDevice : public engine::HapticsDevice {
 public:
  void Play(engine::HapticKind kind) override;
};

}  // namespace backends

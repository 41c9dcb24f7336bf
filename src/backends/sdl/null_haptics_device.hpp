#pragma once

#include "engine/services.hpp"

namespace backends {

// A desktop has no vibration motor: requests are accepted and felt by nobody.
class NullHapticsDevice : public engine::HapticsDevice {
 public:
  void Play(engine::HapticKind /*kind*/) override {}
};

}  // namespace backends

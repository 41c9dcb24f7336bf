#include "backends/web/web_haptics_device.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(void, tarnvelt_vibrate, (int kind), { Module.tarnveltPage.vibrate(kind); });
// clang-format on

namespace backends {

// The page holds the patterns, in the order of engine::HapticKind.
void WebHapticsDevice::Play(engine::HapticKind kind) { tarnvelt_vibrate(static_cast<int>(kind)); }

}  // namespace backends

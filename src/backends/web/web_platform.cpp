/*
 * Answers the game's device requests by calling the page, turning booleans into integers and back
 * at the boundary. OpenAddress checks the scheme here first, so a refused address does not reach
 * the browser.
 */
#include "backends/web/web_platform.hpp"

#include <emscripten.h>

#include <string>

#include "engine/log.hpp"

// clang-format off
EM_JS(int, tarnvelt_online, (), { return Module.tarnveltPage.online() ? 1 : 0; });
EM_JS(void, tarnvelt_keep_awake, (int awake), { Module.tarnveltPage.keepAwake(awake !== 0); });
EM_JS(int, tarnvelt_open, (const char* address), {
  return Module.tarnveltPage.open(UTF8ToString(address)) ? 1 : 0;
});
// clang-format on

namespace backends {

void WebPlatform::SetNeverSleep(bool neverSleep) { tarnvelt_keep_awake(neverSleep ? 1 : 0); }

bool WebPlatform::NetworkReachable() const { return tarnvelt_online() != 0; }

bool WebPlatform::OpenableAddress(std::string_view address) {
  for (std::string_view scheme : {"https://", "http://", "mailto:"}) {
    if (address.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

void WebPlatform::OpenAddress(std::string_view address) {
  const std::string text(address);
  if (!OpenableAddress(address)) {
    engine::Log::Warning("not opening '" + text + "': only web and mail addresses are opened");
    return;
  }
  if (tarnvelt_open(text.c_str()) == 0) engine::Log::Warning("the browser did not open '" + text + "'");
}

}  // namespace backends

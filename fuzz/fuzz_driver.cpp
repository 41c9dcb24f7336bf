// Any lines as commands to the automation driver: it never crashes and every answer is one
// line of valid JSON. Long waits ("frames" or "seconds" past ten seconds) are left out to keep
// each input quick, and screenshots go nowhere.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/automation_driver.hpp"
#include "board/app_constant.hpp"
#include "engine/log.hpp"
#include "engine/memory_preference_store.hpp"

namespace {

bool TooLong(std::string_view line) {
  for (std::string_view command : {"frames ", "seconds "}) {
    if (line.substr(0, command.size()) != command) continue;
    const std::string_view amount = line.substr(command.size());
    return amount.size() > 3 || std::atof(std::string(amount).c_str()) > 600;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  engine::MemoryPreferenceStore prefs;
  tarnvelt::AppConstant::ResetRunTimeFlags();
  tarnvelt::AutomationDriver driver(prefs, 1, [](const engine::World&, const std::string&, std::string& error) {
    error = "no screenshots while fuzzing";
    return false;
  });
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;
    if (TooLong(line)) continue;
    bool quit = false;
    const std::string answer = driver.Execute(line, quit);
    if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) std::abort();
    if (quit) break;
  }
  return 0;
}

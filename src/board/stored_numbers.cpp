/*
 * Reads and adds integers in the preference store so that callers only get values inside the range
 * they name. Adding starts from the same clamped read, and the spawn range is two such reads
 * followed by a check of their order. Corrections are logged and written back through one helper,
 * so the store ends up agreeing with what was returned.
 */
#include "board/stored_numbers.hpp"

#include <algorithm>
#include <string>

#include "board/app_constant.hpp"
#include "engine/log.hpp"

namespace tarnvelt {

namespace {
std::int32_t Clamp(std::int64_t value, StoredRange range) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, range.min, range.max));
}

void Replace(engine::PreferenceStore& prefs, std::string_view key, std::int32_t stored,
             std::int32_t used, const std::string& why) {
  engine::Log::Warning("Stored '" + std::string(key) + "' = " + std::to_string(stored) + " " + why +
                       "; using " + std::to_string(used));
  prefs.SetInt(key, used);
}
}  // namespace

std::int32_t ReadStored(engine::PreferenceStore& prefs, std::string_view key, StoredRange range) {
  const std::int32_t stored = prefs.GetInt(key);
  const std::int32_t used = Clamp(stored, range);
  if (used != stored) {
    Replace(prefs, key, stored, used,
            "is out of range (" + std::to_string(range.min) + " to " + std::to_string(range.max) + ")");
  }
  return used;
}

std::int32_t AddStored(engine::PreferenceStore& prefs, std::string_view key, std::int64_t amount,
                       StoredRange range) {
  // The addition is done in 64 bits, so a counter at 2147483647 plus 1 clamps back to 2147483647
  // instead of wrapping.
  const std::int32_t sum = Clamp(std::int64_t{ReadStored(prefs, key, range)} + amount, range);
  prefs.SetInt(key, sum);
  return sum;
}

SpawnRange ReadSpawnRange(engine::PreferenceStore& prefs) {
  const std::int32_t max = ReadStored(prefs, AppConstant::maxValePowCount, kSpawnExponentRange);
  std::int32_t min = ReadStored(prefs, AppConstant::minValuePowCnt, kSpawnExponentRange);
  // Each bound can be valid alone and still be crossed: a minimum of 9 with a maximum of 5 becomes
  // 5 to 5.
  if (min > max) {
    Replace(prefs, AppConstant::minValuePowCnt, min, max, "is above the spawn maximum");
    min = max;
  }
  return {min, max};
}

}  // namespace tarnvelt

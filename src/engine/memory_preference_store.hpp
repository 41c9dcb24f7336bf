#pragma once

#include <map>

#include "engine/preference_store.hpp"

namespace engine {

// The store held in memory only: for tests, and the fallback when no data directory is usable.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  std::int32_t GetInt(std::string_view key) const override;
  std::string GetString(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteAll() override;
  void Flush() override {}
  std::vector<Entry> Entries() const override;

 protected:
  const Value* Find(std::string_view key) const;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine

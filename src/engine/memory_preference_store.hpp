#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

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

  // Hashed and looked up by any text without making a string of it: the game reads a few keys
  // several times a frame.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

 protected:
  const Value* Find(std::string_view key) const;
  Values values_;
};

}  // namespace engine

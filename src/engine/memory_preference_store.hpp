#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // The keys are short names, so a word-at-a-time mix inlined here does for them what the
  // library's general hash does at several times the cost.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      const char* bytes = key.data();
      const std::size_t size = key.size();
      std::uint64_t hash = size * 0x9E3779B97F4A7C15ULL;
      auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 29;
      };
      if (size < 8) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < size; ++i) word = word << 8 | static_cast<unsigned char>(bytes[i]);
        mix(word);
      } else {
        std::uint64_t word;
        for (std::size_t i = 0; i + 8 < size; i += 8) {
          std::memcpy(&word, bytes + i, sizeof word);
          mix(word);
        }
        // The last eight bytes, overlapping the previous word when the size is not a multiple.
        std::memcpy(&word, bytes + size - 8, sizeof word);
        mix(word);
      }
      return static_cast<std::size_t>(hash);
    }
  };
  using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

 protected:
  const Value* Find(std::string_view key) const;
  Values values_;
};

}  // namespace engine

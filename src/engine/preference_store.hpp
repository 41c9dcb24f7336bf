#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The persistent key-value store of integers and texts. A key holds one type; reading it
// as the other type, or reading a missing key, gives the default (0 or "").
class PreferenceStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  virtual ~PreferenceStore() = default;

  virtual std::int32_t GetInt(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteAll() = 0;
  // Makes everything set so far durable; never blocks the caller on the disk.
  virtual void Flush() = 0;
  // Every key in key order, for tools and tests.
  virtual std::vector<Entry> Entries() const = 0;
  // Whether what is set outlives this process. False for a store that could not be opened
  // for writing (a read-only or full disk at start): the game then says progress is not saved.
  virtual bool SavesProgress() const { return true; }
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/memory_preference_store.hpp"
#include "engine/preference_store.hpp"

namespace backends {

// The preference store in the browser's localStorage, under keys "tarnvelt/<key>". Every set
// is written through at once (localStorage writes are synchronous), so it is durable before
// the next frame. An integer is stored as "i:<decimal>", a text as "s:<text>": the texts are
// the desktop's own. Storage that is unavailable (some private modes) or full is reported in
// the log once, and the game goes on with what it holds in memory.
class LocalStorageStore : public engine::PreferenceStore {
 public:
  static constexpr std::string_view kPrefix = "tarnvelt/";

  // Reads every key of ours that is there.
  LocalStorageStore();

  std::int32_t GetInt(std::string_view key) const override { return memory_.GetInt(key); }
  std::string GetString(std::string_view key) const override { return memory_.GetString(key); }
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }
  void DeleteAll() override;
  void Flush() override {}
  std::vector<Entry> Entries() const override { return memory_.Entries(); }

  // Whether the last write reached the browser's storage.
  bool Persistent() const { return persistent_; }

 private:
  void Write(std::string_view key, const std::string& stored);
  void ReportFailure(const char* what);

  engine::MemoryPreferenceStore memory_;
  bool persistent_ = true;
  bool reported_ = false;
};

}  // namespace backends

#include "engine/memory_preference_store.hpp"

namespace engine {

const PreferenceStore::Value* MemoryPreferenceStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::int32_t MemoryPreferenceStore::GetInt(std::string_view key) const {
  const Value* value = Find(key);
  const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
  return number ? *number : 0;
}

std::string MemoryPreferenceStore::GetString(std::string_view key) const {
  const Value* value = Find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string();
}

void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

std::vector<PreferenceStore::Entry> MemoryPreferenceStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

}  // namespace engine

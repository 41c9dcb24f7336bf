/*
 * Keeps preferences in a hash map whose values are either an integer or a text. The getters share
 * one lookup and give a default when the key is missing or holds the other type. The setters
 * replace whatever the key held, its type included.
 */
#include "engine/memory_preference_store.hpp"

#include <algorithm>

namespace engine {

// The result points into the map: later inserts leave it valid, but DeleteAll makes it dangle.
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

// A key already there is written in place, without a string made of it.
void MemoryPreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (auto it = values_.find(key); it != values_.end()) {
    // Assigning to the existing string can reuse its buffer; a key that held an integer switches
    // to text below.
    if (auto* text = std::get_if<std::string>(&it->second)) {
      text->assign(value);
    } else {
      it->second = std::string(value);
    }
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

std::vector<PreferenceStore::Entry> MemoryPreferenceStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  // The map's own order is unspecified, so sorting is what makes the result repeatable; keys are
  // unique, so there are no ties.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

}  // namespace engine

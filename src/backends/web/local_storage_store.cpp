/*
 * Serves preferences from a map in memory and copies each change into the browser's storage. The
 * constructor fills the map from one text listing the stored entries. Setters and DeleteAll change
 * the map first and the storage second, so reads see the new state even when the browser refuses
 * the write.
 */
#include "backends/web/local_storage_store.hpp"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <memory>

#include "engine/log.hpp"

// Each returns 0 when the storage refused. Texts come back in memory the caller frees.
// clang-format off
EM_JS(char*, tarnvelt_store_read_all, (const char* prefix), {
  const text = Module.tarnveltPage.storeReadAll(UTF8ToString(prefix));
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const memory = _malloc(size);
  stringToUTF8(text, memory, size);
  return memory;
});
EM_JS(int, tarnvelt_store_write, (const char* key, const char* value), {
  return Module.tarnveltPage.storeWrite(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0;
});
EM_JS(int, tarnvelt_store_clear, (const char* prefix), {
  return Module.tarnveltPage.storeClear(UTF8ToString(prefix)) ? 1 : 0;
});
// clang-format on

namespace backends {

namespace {

// The page lists the entries as "<key>\n<stored value>\n…", a newline inside either escaped as
// "\n" and a backslash as "\\".
std::string Unescape(std::string_view text) {
  // A backslash and an n become a newline; after a backslash, another character stands for itself.
  // Two backslashes and an n therefore give a backslash and an n, not a newline. A lone backslash
  // at the end is kept.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out += text[i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

LocalStorageStore::LocalStorageStore() {
  // The buffer comes from the module's malloc, hence std::free. Null means the read was refused,
  // while an empty text just means there are no entries.
  std::unique_ptr<char, void (*)(void*)> all(tarnvelt_store_read_all(std::string(kPrefix).c_str()), std::free);
  if (!all) {
    ReportFailure("cannot be read");
    return;
  }
  std::string_view rest(all.get());
  while (!rest.empty()) {
    const std::size_t keyEnd = rest.find('\n');
    if (keyEnd == std::string_view::npos) break;
    const std::size_t valueEnd = rest.find('\n', keyEnd + 1);
    const std::string key = Unescape(rest.substr(0, keyEnd));
    // Splitting comes before unescaping, or a newline inside a value would look like a separator.
    // For "score\ni:12\n" keyEnd is 5 and valueEnd is 10, so the value is the 4 characters from 6,
    // "i:12". A last value without a newline runs to the end.
    const std::string stored = Unescape(rest.substr(keyEnd + 1, valueEnd == std::string_view::npos ? std::string_view::npos : valueEnd - keyEnd - 1));
    rest = valueEnd == std::string_view::npos ? std::string_view() : rest.substr(valueEnd + 1);
    // A value we did not write is left alone.
    if (stored.rfind("s:", 0) == 0) {
      memory_.SetString(key, std::string_view(stored).substr(2));
    } else if (stored.rfind("i:", 0) == 0) {
      std::int32_t number = 0;
      const char* begin = stored.data() + 2;
      const char* end = stored.data() + stored.size();
      auto [stop, error] = std::from_chars(begin, end, number);
      // The whole text must be a number in range: "i:12x" stops at the x and leaves the key unset.
      if (error == std::errc() && stop == end) memory_.SetInt(key, number);
    }
  }
}

void LocalStorageStore::SetInt(std::string_view key, std::int32_t value) {
  memory_.SetInt(key, value);
  Write(key, "i:" + std::to_string(value));
}

void LocalStorageStore::SetString(std::string_view key, std::string_view value) {
  memory_.SetString(key, value);
  Write(key, "s:" + std::string(value));
}

void LocalStorageStore::DeleteAll() {
  memory_.DeleteAll();
  persistent_ = tarnvelt_store_clear(std::string(kPrefix).c_str()) != 0;
  if (!persistent_) ReportFailure("cannot be cleared");
}

void LocalStorageStore::Write(std::string_view key, const std::string& stored) {
  const std::string fullKey = std::string(kPrefix) + std::string(key);
  // Set afresh by each write, so a later success turns it true again after a failure.
  persistent_ = tarnvelt_store_write(fullKey.c_str(), stored.c_str()) != 0;
  if (!persistent_) ReportFailure("is full or unavailable");
}

void LocalStorageStore::ReportFailure(const char* what) {
  persistent_ = false;
  // Nothing resets reported_, so later failures still clear persistent_ but log nothing.
  if (reported_) return;
  reported_ = true;
  engine::Log::Error(std::string("the browser's storage ") + what +
                     ": the game goes on, but what changes now is kept only until the page closes");
}

}  // namespace backends

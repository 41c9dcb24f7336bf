// Any bytes as the store file: opening never fails and never crashes; a file that is not a
// sound store is moved aside and a fresh, working store takes its place.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/store/sqlite_preference_store.hpp"
#include "engine/log.hpp"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = fs::temp_directory_path() / ("tarnvelt-fuzz-store-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    auto store = backends::SqlitePreferenceStore::Open(file);
    if (!store) std::abort();
    const auto entries = store->Entries();
    store->SetInt("probe", 1);
    if (store->GetInt("probe") != 1) std::abort();
  }
  auto reopened = backends::SqlitePreferenceStore::Open(file);
  if (!reopened || reopened->GetInt("probe") != 1) std::abort();
  return 0;
}

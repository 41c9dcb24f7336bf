#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string_view>

#include "app/automation_driver.hpp"
#include "engine/log.hpp"
#include "engine/memory_preference_store.hpp"

// The automation driver as a node program: commands on standard input, one JSON answer per
// line on standard output, the log on standard error, as `tarnvelt --headless` does. The store
// lives in memory for the run. Takes `--seed N` only.

// The runtime's own standard input gives up when a pipe has nothing yet; this one waits for
// the next command (a pipe or socket may be non-blocking). 0 at the end of the input.
// clang-format off
EM_JS(int, tarnvelt_read_stdin, (char* buffer, int size), {
  const fs = require('fs');
  for (;;) {
    try {
      return fs.readSync(0, HEAPU8, buffer, size, null);
    } catch (e) {
      if (e.code === 'EOF') return 0;
      if (e.code !== 'EAGAIN') throw e;
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
    }
  }
});
// clang-format on

namespace {

class StandardInput : public std::streambuf {
 protected:
  int_type underflow() override {
    const int got = tarnvelt_read_stdin(buffer_, sizeof buffer_);
    if (got <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  char buffer_[4096];
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::uint64_t> seed;
  if (argc == 3 && std::string_view(argv[1]) == "--seed") {
    const std::string_view text = argv[2];
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) seed = value;
  }
  if (argc != 1 && !seed) {
    std::cerr << "usage: node tarnvelt_node.js [--seed N]\n";
    return 2;
  }
  engine::Log::AddSink([](engine::LogLevel level, std::string_view message) {
    std::cerr << "[" << engine::LogLevelName(level) << "] " << message << '\n';
  });
  engine::MemoryPreferenceStore prefs;
  tarnvelt::AutomationDriver driver(prefs, seed);
  StandardInput input;
  std::istream in(&input);
  driver.Run(in, std::cout);
  return 0;
}

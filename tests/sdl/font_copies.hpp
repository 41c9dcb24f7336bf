#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "backends/sdl/font_files.hpp"

namespace tarnvelt::test {

// The game's font files copied into a folder of the test's own, so that they can be taken away
// and put back: a set of faces can then be opened only while they are there. Removed when
// destroyed.
class FontCopies {
 public:
  FontCopies();
  ~FontCopies();
  FontCopies(const FontCopies&) = delete;
  FontCopies& operator=(const FontCopies&) = delete;

  // The copies, or nullptr when the game's fonts are not found (Error says why).
  const backends::FontFiles* Files() const { return copies_ ? &*copies_ : nullptr; }
  const std::string& Error() const { return error_; }
  void TakeAway();
  void PutBack();

 private:
  std::filesystem::path dir_;
  std::optional<backends::FontFiles> located_;
  std::optional<backends::FontFiles> copies_;
  std::string error_;
};

}  // namespace tarnvelt::test

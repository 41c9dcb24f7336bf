/*
 * Copies the located regular and bold fonts into a folder named after the process id, deletes and
 * restores those copies on request, and removes the folder at the end.
 */
#include "sdl/font_copies.hpp"

#include <unistd.h>

namespace tarnvelt::test {

namespace fs = std::filesystem;

FontCopies::FontCopies()
    : dir_(fs::temp_directory_path() / ("tarnvelt-fonts-" + std::to_string(getpid()))),
      located_(backends::LocateFonts(error_)) {
  if (!located_) return;
  fs::create_directories(dir_);
  copies_ = backends::FontFiles{(dir_ / "regular.ttf").string(), (dir_ / "bold.ttf").string()};
  PutBack();
}

FontCopies::~FontCopies() { fs::remove_all(dir_); }

void FontCopies::TakeAway() {
  if (!copies_) return;
  fs::remove(copies_->regular);
  fs::remove(copies_->bold);
}

void FontCopies::PutBack() {
  if (!copies_) return;
  // overwrite_existing lets this run while the copies are still there, where copy_file would
  // otherwise report an error.
  fs::copy_file(located_->regular, copies_->regular, fs::copy_options::overwrite_existing);
  fs::copy_file(located_->bold, copies_->bold, fs::copy_options::overwrite_existing);
}

}  // namespace tarnvelt::test

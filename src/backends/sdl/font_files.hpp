#pragma once

#include <optional>
#include <string>

namespace backends {

// The two faces of DejaVu Sans the game draws its text with.
struct FontFiles {
  std::string regular;
  std::string bold;
};

// From $TARNVELT_FONT_DIR when it is set (DejaVuSans.ttf and DejaVuSans-Bold.ttf in it),
// else from where Debian installs them, else through fontconfig. Without them, `error` says
// what is missing and how to get it.
std::optional<FontFiles> LocateFonts(std::string& error);

// The files in one directory; missing files are an error.
std::optional<FontFiles> FontsInDirectory(const std::string& directory, std::string& error);

}  // namespace backends

#include "backends/sdl/font_files.hpp"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace backends {

namespace {

constexpr const char* kFamily = "DejaVu Sans";
constexpr const char* kInstallHint = "install the Debian package fonts-dejavu-core";
// Where that package puts them: looked at first, as asking fontconfig costs a few
// milliseconds of start-up (it reads its whole configuration).
constexpr const char* kDebianDirectory = "/usr/share/fonts/truetype/dejavu";

bool Readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// The file fontconfig picks for a pattern, if it is the family we asked for.
std::string Match(FcConfig* config, const char* pattern) {
  std::string file;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!wanted) return file;
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  if (FcPattern* found = FcFontMatch(config, wanted, &result)) {
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), kFamily) == 0) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(found);
  }
  FcPatternDestroy(wanted);
  return file;
}

}  // namespace

std::optional<FontFiles> FontsInDirectory(const std::string& directory, std::string& error) {
  FontFiles files{directory + "/DejaVuSans.ttf", directory + "/DejaVuSans-Bold.ttf"};
  for (const std::string* file : {&files.regular, &files.bold}) {
    if (!Readable(*file)) {
      error = "font file " + *file + " is missing";
      return std::nullopt;
    }
  }
  return files;
}

std::optional<FontFiles> LocateFonts(std::string& error) {
  if (const char* directory = std::getenv("TARNVELT_FONT_DIR"); directory && *directory) {
    return FontsInDirectory(directory, error);
  }
  std::string unused;
  if (std::optional<FontFiles> files = FontsInDirectory(kDebianDirectory, unused)) return files;
  // A private configuration, released at once: the game needs fontconfig only here.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    error = "fontconfig could not be initialised";
    return std::nullopt;
  }
  FontFiles files{Match(config, "DejaVu Sans:style=Book"), Match(config, "DejaVu Sans:bold")};
  FcConfigDestroy(config);
  if (!Readable(files.regular) || !Readable(files.bold)) {
    error = std::string("the font ") + kFamily + " was not found (" + kInstallHint + ")";
    return std::nullopt;
  }
  return files;
}

}  // namespace backends

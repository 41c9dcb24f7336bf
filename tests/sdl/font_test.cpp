/*
 * Checks that the two located font files can be opened and hold a sample of the characters labels
 * use, and that looking in a folder without fonts fails with the full path of the missing file.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "backends/sdl/font_files.hpp"

namespace {

// Every character a label can show: digits, the unit suffixes' letters and the last suffix.
TEST(Fonts, BothFacesHaveEveryCharacterTheNumbersUse) {
  std::string error;
  auto fonts = backends::LocateFonts(error);
  ASSERT_TRUE(fonts) << error;
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const std::string* file : {&fonts->regular, &fonts->bold}) {
    TTF_Font* font = TTF_OpenFont(file->c_str(), 40);
    ASSERT_NE(font, nullptr) << *file << ": " << TTF_GetError();
    for (Uint32 ch : {U'0', U'9', U'K', U'M', U'B', U'a', U'z', U'.', U'\u221E'}) {
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch)) << *file << " lacks U+" << std::hex << ch;
    }
    // SDL_ttf needs each font closed before TTF_Quit shuts the library down.
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

TEST(Fonts, AMissingFontFolderNamesTheFileItLacks) {
  std::string error;
  EXPECT_FALSE(backends::FontsInDirectory("/nonexistent", error));
  EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;
}

}  // namespace

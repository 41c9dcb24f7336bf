/*
 * Cuts command lines into words at spaces and tabs and reads real numbers from them.
 */
#include "app/command_words.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tarnvelt {

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks at the end of the line leave an empty word, which is dropped.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  // The words point into the caller's text, which must outlive them.
  return words;
}

std::optional<double> ParseReal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // strtod needs a terminating NUL, which a view does not promise.
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string_view RestAfterWords(std::string_view line, int words) {
  std::size_t i = 0;
  for (int w = 0; w < words; ++w) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  // Only one blank is skipped, so "type a/b  hi" after 2 words gives " hi", with its second space
  // kept.
  if (i < line.size()) ++i;
  return line.substr(std::min(i, line.size()));
}

}  // namespace tarnvelt

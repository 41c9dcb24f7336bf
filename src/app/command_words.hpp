#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

// Reading the automation driver's command lines: words split at blanks, numbers in full.
namespace tarnvelt {

std::vector<std::string_view> Split(std::string_view line);

// The whole word as a number, or nothing.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A finite real number, or nothing.
std::optional<double> ParseReal(std::string_view text);

// The line after its first `words` words and the one space that follows them.
std::string_view RestAfterWords(std::string_view line, int words);

}  // namespace tarnvelt

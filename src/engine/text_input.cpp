/*
 * Edits a line of UTF-8 text around a caret held as a byte offset. SetText goes through Insert, so
 * all new text passes PrintableUtf8 and then the character limit. Because the text stays valid,
 * the caret moves and Backspace find character boundaries just by skipping continuation bytes.
 * Each change of text, caret or focus ends in Refresh, which rebuilds the drawn string.
 */
#include "engine/text_input.hpp"

#include <cstdint>

#include "engine/game_object.hpp"
#include "engine/log.hpp"

namespace engine {

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of a well-formed UTF-8 sequence at `i` and its code point, or 0.
std::size_t DecodeAt(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
  // The lead byte fixes the length and gives the top bits; each further byte adds six. E2 82 AC
  // starts as 2, becomes 0x82, then 0x20AC.
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  std::uint32_t smallest = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (!ContinuationByte(text[i + k])) return 0;
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // `smallest` rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes
  // must reach.
  if (codePoint < smallest || surrogate || codePoint > 0x10FFFF) return 0;
  return length;
}

bool Control(std::uint32_t codePoint) {
  return codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0);
}

// Characters in valid UTF-8.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += ContinuationByte(c) ? 0 : 1;
  return count;
}

// Byte length of the first `limit` characters of valid UTF-8.
std::size_t PrefixBytes(std::string_view text, std::size_t limit) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size(); ++i) {
    // Only the first byte of a character counts, so the loop stops at the start of character
    // `limit` and never inside one.
    if (!ContinuationByte(text[i]) && count++ == limit) break;
  }
  return i;
}

}  // namespace

std::string PrintableUtf8(std::string_view text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t codePoint = 0;
    const std::size_t length = DecodeAt(text, i, codePoint);
    if (length == 0) {
      ++i;  // a byte that starts no whole character
      continue;
    }
    if (!Control(codePoint)) kept.append(text.substr(i, length));
    i += length;
  }
  return kept;
}

void TextInput::SetText(std::string_view text) {
  text_.clear();
  caret_ = 0;
  Insert(text);
}

void TextInput::Insert(std::string_view typed) {
  std::string piece = PrintableUtf8(typed);
  if (characterLimit > 0) {
    const std::size_t used = CharacterCount(text_);
    // A limit lowered below the present length leaves room 0; the plain subtraction would wrap
    // round.
    const std::size_t room = used < characterLimit ? characterLimit - used : 0;
    piece.resize(PrefixBytes(piece, room));
  }
  text_.insert(caret_, piece);
  caret_ += piece.size();
  Refresh();
}

void TextInput::Backspace() {
  if (caret_ == 0) return;
  // Steps back over continuation bytes to the lead byte, so a character of several bytes goes
  // whole.
  std::size_t start = caret_ - 1;
  while (start > 0 && ContinuationByte(text_[start])) --start;
  text_.erase(start, caret_ - start);
  caret_ = start;
  Refresh();
}

void TextInput::MoveCaret(int characters) {
  for (; characters < 0 && caret_ > 0; ++characters) {
    do --caret_;
    while (caret_ > 0 && ContinuationByte(text_[caret_]));
  }
  for (; characters > 0 && caret_ < text_.size(); --characters) {
    do ++caret_;
    while (caret_ < text_.size() && ContinuationByte(text_[caret_]));
  }
  Refresh();
}

void TextInput::CaretToStart() {
  caret_ = 0;
  Refresh();
}

void TextInput::CaretToEnd() {
  caret_ = text_.size();
  Refresh();
}

bool TextInput::Focus() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  focused_ = true;
  caret_ = text_.size();
  Refresh();
  return true;
}

void TextInput::OnDisable() {
  focused_ = false;
  Refresh();
}

void TextInput::RemapReferences(const CloneMap& map) { map.RemapInPlace(target); }

void TextInput::EndEdit() {
  if (!focused_) return;
  // Cleared before the operation runs, so an EndEdit called from within it returns at once.
  focused_ = false;
  Refresh();
  if (target && !endEditOperation.empty() && !target->CallOperation(endEditOperation)) {
    Log::Warning("TextInput " + Object().Path() + ": target does not know " + endEditOperation);
  }
}

void TextInput::Refresh() {
  shown_ = text_;
  if (focused_) shown_.insert(caret_, kCaret);
}

}  // namespace engine

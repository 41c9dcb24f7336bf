#include "engine/text_input.hpp"

#include "engine/game_object.hpp"
#include "engine/log.hpp"

namespace engine {

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the UTF-8 character starting at `i`; a stray or cut-off byte counts as one
// character of its own, so no limit lets it slip through.
std::size_t CharacterBytes(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  std::size_t n = 1;
  while (n < length && i + n < text.size() && ContinuationByte(text[i + n])) ++n;
  return n;
}

// Byte length of the first `limit` characters of UTF-8 text.
std::size_t PrefixBytes(std::string_view text, std::size_t limit) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < limit; ++count) {
    i += CharacterBytes(text, i);
  }
  return i;
}

}  // namespace

void TextInput::SetText(std::string_view text) {
  if (characterLimit > 0) text = text.substr(0, PrefixBytes(text, characterLimit));
  text_.assign(text);
}

void TextInput::Append(std::string_view typed) {
  std::string joined = text_;
  joined.append(typed);
  SetText(joined);
}

void TextInput::Backspace() {
  while (!text_.empty()) {
    const bool lead = !ContinuationByte(text_.back());
    text_.pop_back();
    if (lead) break;
  }
}

bool TextInput::Focus() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  focused_ = true;
  return true;
}

void TextInput::RemapReferences(const CloneMap& map) { map.RemapInPlace(target); }

void TextInput::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  if (target && !endEditOperation.empty() && !target->CallOperation(endEditOperation)) {
    Log::Warning("TextInput " + Object().Path() + ": target does not know " + endEditOperation);
  }
}

}  // namespace engine

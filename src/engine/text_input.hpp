#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// The printable characters of UTF-8 text: malformed sequences (stray or missing
// continuation bytes, overlong forms, surrogates, values past U+10FFFF) and control
// characters are dropped, so only whole, drawable characters remain.
std::string PrintableUtf8(std::string_view text);

// A one-line text field with a caret. The backend feeds it typed and pasted text while it
// has focus and ends the edit on Enter or when focus leaves; the end of an edit runs the
// bound operation. The text only ever holds whole printable characters within the limit.
class TextInput : public Behaviour<TextInput> {
 public:
  static constexpr std::string_view kCaret = "|";

  TextInput() : Behaviour(false) {}

  std::string placeholder;
  // Most characters (code points) the text may hold; 0: no limit.
  std::size_t characterLimit = 0;
  bool interactable = true;
  Color textColor;
  Color placeholderColor{0.6f, 0.6f, 0.6f, 1.0f};
  float fontSize = 40.0f;  // layout units
  Component* target = nullptr;
  std::string endEditOperation;

  const std::string& GetText() const { return text_; }
  // The text as drawn: while focused, with the caret mark where the caret stands.
  const std::string& Shown() const { return shown_; }
  // Replaces the text (the caret goes to its end).
  void SetText(std::string_view text);
  // Typed or pasted text goes in at the caret, as much of it as the limit leaves room for.
  void Insert(std::string_view typed);
  // Removes the character before the caret.
  void Backspace();
  // Moves the caret by whole characters (negative: to the left), within the text.
  void MoveCaret(int characters);
  void CaretToStart();
  void CaretToEnd();
  // Byte offset of the caret in the text.
  std::size_t Caret() const { return caret_; }

  bool Focused() const { return focused_; }
  // Focus is taken only by a visible, interactable field.
  bool Focus();
  // Leaves the field and runs the end-edit operation; does nothing without focus.
  void EndEdit();

  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Refresh();

  std::string text_;
  std::string shown_;
  std::size_t caret_ = 0;
  bool focused_ = false;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// A one-line text field. The backend feeds it typed text while it has focus and ends the
// edit on Enter or when focus leaves; the end of an edit runs the bound operation.
class TextInput : public Behaviour<TextInput> {
 public:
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
  // Keeps the first characterLimit characters.
  void SetText(std::string_view text);
  // Typed text goes to the end, within the limit.
  void Append(std::string_view typed);
  // Removes the last character.
  void Backspace();

  bool Focused() const { return focused_; }
  // Focus is taken only by a visible, interactable field.
  bool Focus();
  // Leaves the field and runs the end-edit operation; does nothing without focus.
  void EndEdit();

  void OnDisable() override { focused_ = false; }
  void RemapReferences(const CloneMap& map) override;

 private:
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine

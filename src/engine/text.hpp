#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

enum class TextAlignment : std::uint8_t { Left, Center, Right };

// A text label drawn in the object's rectangle.
class Text : public Behaviour<Text> {
 public:
  Text() : Behaviour(false) {}
  explicit Text(std::string text) : Behaviour(false), text_(std::move(text)) {}

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++revision_;
  }
  // Grows whenever the text changes, so a renderer can keep its laid-out glyphs until then.
  std::uint64_t Revision() const { return revision_; }

  Color color;
  float fontSize = 40.0f;  // layout units
  bool bold = false;
  TextAlignment alignment = TextAlignment::Center;

 private:
  std::string text_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine

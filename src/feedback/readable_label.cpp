#include "feedback/readable_label.hpp"

#include "engine/color_contrast.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"

namespace tarnvelt {

namespace {

// A see-through face shows the deep card or background behind it.
engine::Color SeenFace(engine::Color face) {
  const float a = face.a;
  return {face.r * a + kDarkLabel.r * (1.0f - a), face.g * a + kDarkLabel.g * (1.0f - a),
          face.b * a + kDarkLabel.b * (1.0f - a), 1.0f};
}

}  // namespace

engine::Color LabelColorOn(engine::Color face) {
  return engine::ContrastRatio(kLightLabel, face) >= engine::ContrastRatio(kDarkLabel, face) ? kLightLabel
                                                                                              : kDarkLabel;
}

void ReadableLabel::Update() {
  if (!face) return;
  engine::Color color = LabelColorOn(SeenFace(face->color));
  if (text) {
    color.a = text->color.a;
    text->color = color;
  }
  if (mark) {
    color.a = mark->color.a;
    mark->color = color;
  }
}

void ReadableLabel::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(face);
  map.RemapInPlace(text);
  map.RemapInPlace(mark);
}

}  // namespace tarnvelt

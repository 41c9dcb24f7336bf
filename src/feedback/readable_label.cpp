/*
 * Picks the light or dark label colour by contrast and writes it to a text and its mark. Update
 * blends a translucent face with the dark colour, chooses against the result, and remembers the
 * face and label colours to detect later changes.
 */
#include "feedback/readable_label.hpp"

#include "engine/color_contrast.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"

namespace tarnvelt {

namespace {

// A see-through face shows the deep card or background behind it.
engine::Color SeenFace(engine::Color face) {
  // At alpha 0.25 a quarter of the face and three quarters of kDarkLabel remain; at 1 the face is
  // unchanged.
  const float a = face.a;
  return {face.r * a + kDarkLabel.r * (1.0f - a), face.g * a + kDarkLabel.g * (1.0f - a),
          face.b * a + kDarkLabel.b * (1.0f - a), 1.0f};
}

}  // namespace

engine::Color LabelColorOn(engine::Color face) {
  // Equal contrast goes to the light label.
  return engine::ContrastRatio(kLightLabel, face) >= engine::ContrastRatio(kDarkLabel, face) ? kLightLabel
                                                                                              : kDarkLabel;
}

void ReadableLabel::Update() {
  // Faces change colour seldom; the contrast is worked out again only when one does.
  if (!face || (face->color == lastFace_ && text && text->color.r == label_.r && text->color.g == label_.g &&
                text->color.b == label_.b)) {
    return;
  }
  lastFace_ = face->color;
  const engine::Color seen = SeenFace(face->color);
  const engine::Color color = LabelColorOn(seen);
  label_ = color;
  // The text keeps its own alpha, so a fade on it does not count as a lost colour.
  if (text) text->color = {color.r, color.g, color.b, text->color.a};
  if (mark) {
    // At 0.7, a label channel of 1 over a face channel of 0.2 gives 0.7 + 0.06 = 0.76.
    const float k = markStrength;
    mark->color = {color.r * k + seen.r * (1.0f - k), color.g * k + seen.g * (1.0f - k),
                   color.b * k + seen.b * (1.0f - k), 1.0f};
  }
}

bool ReadableLabel::UpdateHasWork() const {
  return face && (face->color != lastFace_ || (text && (text->color.r != label_.r || text->color.g != label_.g ||
                                                        text->color.b != label_.b)));
}

void ReadableLabel::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(face);
  map.RemapInPlace(text);
  map.RemapInPlace(mark);
}

}  // namespace tarnvelt

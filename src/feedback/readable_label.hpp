#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

// The two colours a number is written in: white on deep faces, the background's navy on
// light ones.
inline constexpr engine::Color kLightLabel = engine::Color::FromRgb(0xffffff);
inline constexpr engine::Color kDarkLabel = engine::Color::FromRgb(0x1b1f3b);

// Of the two label colours, the one that stands out more from `face`.
engine::Color LabelColorOn(engine::Color face);

// Keeps a label (and an optional mark beside it) readable on its face whatever colour the
// game gives the face: the label takes LabelColorOn(face) every frame; the mark a softer tone
// of it, `markStrength` of the way from the face (opaque, which is cheaper to draw than a
// see-through one).
class ReadableLabel : public engine::Behaviour<ReadableLabel> {
 public:
  engine::Image* face = nullptr;
  engine::Text* text = nullptr;
  engine::Image* mark = nullptr;
  float markStrength = 0.7f;

  void Update() override;
  // Only while the face has changed colour or the label lost the colour it was given.
  bool UpdateHasWork() const override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Color lastFace_{-1.0f, -1.0f, -1.0f, -1.0f};
  engine::Color label_;
};

}  // namespace tarnvelt

#pragma once

#include "engine/big_integer.hpp"
#include "engine/component.hpp"

namespace engine {
class Image;
}

namespace tarnvelt {

class Tile;

// A mark under a tile's number that tells neighbouring values apart without their colours:
// one to four pips, by the value's exponent, so a value and its double never share a mark.
class TileCue : public engine::Behaviour<TileCue> {
 public:
  static constexpr int kKinds = 4;

  Tile* tile = nullptr;
  engine::Image* cue = nullptr;

  // The sprite of the mark for 2^exponent ("cue-1" … "cue-4").
  static const char* SpriteFor(long exponent);

  void Update() override;
  bool UpdateHasWork() const override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::BigInteger shown_{-1};
};

}  // namespace tarnvelt

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/big_integer.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

// One board cell's tile: its value, its chain mark and its effects.
class Tile : public engine::Behaviour<Tile> {
 public:
  engine::BigInteger num;
  bool clicked = false;

  // Scene-supplied parts of the tile template.
  engine::Image* image = nullptr;
  engine::Text* text = nullptr;
  engine::Animator* animator = nullptr;
  engine::Image* kingSPrite = nullptr;
  engine::Image* swapSelectedSPrite = nullptr;
  engine::GameObject* kingTileParticle = nullptr;
  engine::GameObject* removeParticle = nullptr;
  engine::GameObject* removeLineParticle = nullptr;
  engine::GameObject* blockMatchParticle2 = nullptr;
  engine::GameObject* blockMatchParticle4 = nullptr;
  engine::GameObject* blockMatchParticle8 = nullptr;
  engine::GameObject* horizontalTrailParticle = nullptr;
  engine::GameObject* verticleTrailParticle = nullptr;
  engine::GameObject* selectedBlockParticle = nullptr;
  engine::GameObject* hamerHitParticle = nullptr;
  engine::GameObject* lastBlockParticle = nullptr;

  Tile() : Behaviour(false) {}

  // num = 2^i (computed in double precision, so exact up to 2^1023 and 0 for negative i) and
  // the label shows its short form; `t` is not used.
  void SetNum(std::string_view t, std::int32_t i);
  // One frame later, SetNum with the board's exponent register as it is then.
  void ChangeNum(const engine::BigInteger& newNum);
  void SetPosition(int i, int j);
  void MovePosition(engine::Vec3 x, double time);
  const engine::BigInteger& GetNum() const { return num; }
  void Click() { clicked = true; }
  void Unclick() { clicked = false; }
  bool GetClicked() const { return clicked; }
  void EndAnimator();
  // Every effect object above, as the fields that hold them.
  std::array<engine::GameObject**, 11> EffectSlots();

  bool CallOperation(std::string_view name) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine ChangeNumAfterAFrame();
};

}  // namespace tarnvelt

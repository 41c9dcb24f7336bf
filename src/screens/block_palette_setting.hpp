#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace tarnvelt {

class GridHolder;

// The player's choice between the standard tile colours and the ones made for colour-vision
// deficiencies, stored under a key of our own and handed to the board as its colour list.
class BlockPaletteSetting : public engine::Behaviour<BlockPaletteSetting> {
 public:
  // 1: the colour-blind palette; missing or 0: the standard one.
  static constexpr std::string_view colorBlindPaletteKey = "colorBlindPalette";

  GridHolder* grid = nullptr;
  // A view of a palette that lasts as long as the program.
  std::span<const engine::Color> standardColors;
  // Makes the other palette the first time it is asked for: most players never choose it.
  const std::vector<engine::Color>& (*colorBlindColors)() = nullptr;

  BlockPaletteSetting() : Behaviour(false) {}
  // Hands the stored choice to the board and recolours the tiles it already has.
  void Start() override;
  bool IsColorBlind() const;
  // The switch: stores the other choice and recolours every tile at once.
  void ColorBlindBtn();
  bool CallOperation(std::string_view name) override;

 private:
  void Apply();
};

}  // namespace tarnvelt

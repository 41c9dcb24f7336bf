// A saved game as any store could hold it: the board text, the score text and the numeric
// keys the game does arithmetic with. The game starts from it, plays a merge and a hammer, and
// every tile stays a power of two from 2 to the largest tile, the coins never below 0.
//   input: 7 × 4 bytes for the numeric keys, then the board text, "\n", the score text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/game_session.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "engine/memory_preference_store.hpp"

namespace {

constexpr std::string_view kNumericKeys[] = {
    tarnvelt::AppConstant::gameCoinsCount, tarnvelt::AppConstant::smashValue,   tarnvelt::AppConstant::swipeValue,
    tarnvelt::AppConstant::minValuePowCnt, tarnvelt::AppConstant::maxValePowCount, tarnvelt::AppConstant::tempSumValue,
    tarnvelt::AppConstant::tempKingValue};

// The coins are checked once the game has had them in hand: a stored value is clamped when read.
void CheckBoard(tarnvelt::GameSession& game, bool coinsRead = false) {
  const tarnvelt::GridHolder* grid = game.Grid();
  if (!grid) std::abort();
  for (const tarnvelt::Tile* tile : grid->tiles) {
    const std::optional<long> power = engine::PowerOfTwoExponent(tile->num);
    if (!power || *power < 1 || *power > tarnvelt::kLargestTileExponent) std::abort();
  }
  if (coinsRead && game.Prefs().GetInt(tarnvelt::AppConstant::gameCoinsCount) < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::AddSink([](engine::LogLevel, std::string_view) {});  // quiet: warnings are expected
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::MemoryPreferenceStore prefs;
  std::size_t at = 0;
  for (std::string_view key : kNumericKeys) {
    std::int32_t value = 0;
    if (at + sizeof value <= size) std::memcpy(&value, data + at, sizeof value);
    at += sizeof value;
    prefs.SetInt(key, value);
  }
  const std::string_view text =
      at < size ? std::string_view(reinterpret_cast<const char*>(data) + at, size - at) : std::string_view();
  const std::size_t newline = text.find('\n');
  prefs.SetString(tarnvelt::AppConstant::saveTilesNum, text.substr(0, newline));
  if (newline != std::string_view::npos) prefs.SetString(tarnvelt::AppConstant::currentGameScore, text.substr(newline + 1));
  prefs.SetInt(tarnvelt::AppConstant::isStartFromZero, 1);
  prefs.SetInt(tarnvelt::AppConstant::isStartTutorial, 1);

  tarnvelt::AppConstant::ResetRunTimeFlags();
  tarnvelt::GameSession game(prefs, 1);
  game.Start();
  game.Step();
  CheckBoard(game);
  // Into the game as a player would: past the loading cover, then Play on the menu.
  for (int frame = 0; frame < 600; ++frame) {
    const engine::GameObject* cover = game.World().Find("Canvas/LoadingSpritePanel");
    if (!cover || !cover->ActiveSelf()) break;
    game.Step();
  }
  game.Click("Canvas/MainMenuPanel/PlayGame");
  game.Step();
  game.Drag({0, 1, 2, 3});
  game.Step(120);
  CheckBoard(game);
  game.Grid()->UseHamerPower();
  game.Tap(9);
  game.Step(150);
  CheckBoard(game, true);
  return 0;
}

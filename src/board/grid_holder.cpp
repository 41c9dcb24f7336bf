#include "board/grid_holder.hpp"

#include <charconv>
#include <cmath>

#include "board/app_constant.hpp"
#include "board/stored_numbers.hpp"
#include "board/tile.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/log.hpp"
#include "engine/preference_store.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {
constexpr int kTargetFrameRate = 60;
constexpr int kDropInRows = 4;
// 2^1023, the largest tile, has 308 digits.
constexpr std::size_t kMaxTileDigits = 308;
// Far beyond any score a game can reach, and short enough to parse at once.
constexpr std::size_t kMaxScoreDigits = 400;

}  // namespace

// A copy is a new board; the generators stay independent rather than replaying the original.
GridHolder::GridHolder(const GridHolder& other)
    : Behaviour(other),
      blockColors(other.blockColors),
      blockPrefab(other.blockPrefab),
      tileParent(other.tileParent),
      lineParent(other.lineParent),
      scoreText(other.scoreText),
      RefTile(other.RefTile),
      line(other.line),
      appriciation(other.appriciation),
      appriciationImg(other.appriciationImg) {}

GridHolder::~GridHolder() {
  if (grid == this) grid = nullptr;
}

bool GridHolder::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"SaveData", &GridHolder::SaveData},
                            {"LoadData", &GridHolder::LoadData},
                            {"SaveTotalScore", &GridHolder::SaveTotalScore},
                            {"LoadScore", &GridHolder::LoadScore},
                            {"KingValue", &GridHolder::KingValue},
                            {"SetTilesColors", &GridHolder::SetTilesColors},
                            {"TempFun", &GridHolder::TempFun}});
}

engine::Vec3 GridHolder::CellPosition(int column, int row) {
  return {static_cast<float>(column) * kCellPitch - 350.0f, static_cast<float>(row) * kCellPitch - 340.0f,
          0.0f};
}

bool GridHolder::InNormalPlay() const {
  return GetWorld().Prefs().GetInt(AppConstant::isStartTutorial) != 0;
}

// ---- start-up -----------------------------------------------------------------------------

void GridHolder::Awake() {
  if (grid == nullptr) grid = this;
  GetWorld().GetPlatform().SetTargetFrameRate(kTargetFrameRate);
}

void GridHolder::Start() {
  tilesLines.assign(240, {});
  BuildTiles();
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  if (prefs.GetInt(AppConstant::isStartFromZero) != 0) {
    // A game stopped before its first save has no board yet: it goes on with the one just
    // drawn, saved as a new game's would be.
    if (prefs.GetString(AppConstant::saveTilesNum).empty()) {
      Invoke("SaveData", 0.5);
    } else {
      LoadData();
    }
    LoadScore();
    KingValue();
    if (scoreText) scoreText->SetText(ScoreShortFormOf(totalSumCount));
  } else {
    Invoke("SaveData", 0.5);
    prefs.SetInt(AppConstant::tempSumValue, 2);
    prefs.SetInt(AppConstant::gameCoinsCount, 300);
    prefs.SetInt(AppConstant::swipeValue, 100);
    prefs.SetInt(AppConstant::smashValue, 100);
    prefs.SetInt(AppConstant::isSoundEnable, 1);
    prefs.SetInt(AppConstant::isVibrationEnable, 1);
  }
  StartRoutine(CalculateMoves());
  SetTilesColors();
}

// Clones the 40 tiles into their slots, column by column, and lets them drop four rows into
// place. In normal play each gets a drawn value, in tutorial mode the placeholder 2^x.
void GridHolder::BuildTiles() {
  if (!blockPrefab || !tileParent) {
    engine::Log::Error("The board has no tile template or tile container");
    return;
  }
  bool normalPlay = InNormalPlay();
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      int x = c * kRows + r;
      engine::GameObject& object = GetWorld().Clone(*blockPrefab, tileParent);
      object.SetName(std::to_string(c) + std::to_string(r));
      object.SetActive(true);
      tiles[x] = object.GetComponent<Tile>();
      if (normalPlay) {
        GenerateRandomTilesCount();
        SetNum(x, "");
      } else {
        tiles[x]->SetNum("", x);
      }
      SetPosition(x, c, r + kDropInRows);
      MoveDown(x, kDropInRows);
    }
  }
}

void GridHolder::TempFun() {
  BuildTiles();
  SetTilesColors();
}

// ---- cells --------------------------------------------------------------------------------

void GridHolder::SetNum(int x, std::string_view t) { tiles[x]->SetNum(t, checkerPowVal); }

const engine::BigInteger& GridHolder::GetNum(int x) const { return tiles[x]->GetNum(); }

void GridHolder::SetPosition(int x, int i, int j) { tiles[x]->SetPosition(i, j); }

void GridHolder::MovePosition(int x, engine::Vec3 pos, double time) {
  tiles[x]->MovePosition({pos.x, pos.y, tiles[x]->Object().position.z}, time);
}

// A tile that falls no rows gets no tween: it would only write the position it has for the
// length of the fall, and after a merge most of the board stays where it is.
void GridHolder::MoveDown(int x, int cnt) {
  if (cnt == 0) return;
  engine::GameObject& object = tiles[x]->Object();
  engine::Vec3 target = object.position;
  target.y -= static_cast<float>(cnt) * kCellPitch;
  GetWorld().Tweens().Move(object, target, kFallSeconds, engine::Ease::InSine);
}

void GridHolder::GenerateRandomTilesCount() { DrawTileExponent(SpawnRangeForDraw()); }

SpawnRange GridHolder::SpawnRangeForDraw() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  if (prefs.GetInt(AppConstant::isStartFromZero) == 0) {
    prefs.SetInt(AppConstant::minValuePowCnt, 1);
    prefs.SetInt(AppConstant::maxValePowCount, 7);
  }
  return ReadSpawnRange(prefs);
}

void GridHolder::DrawTileExponent(SpawnRange range) {
  // The spawn range lies within the tile exponents, where a power of two's exponent comes
  // back exactly, so the register takes the drawn exponent as it is.
  checkerPowVal = initialRandomNu.Range(range.min, range.max);
  // The tile writes its own label from the register; a unit count owed is still taken here.
  if (isCheckValue) CountUnit(GetWorld().Prefs(), TileShortFormOf(PowerOfTwo(checkerPowVal)).unitIndex);
  isCheckValue = false;
}

// Colour entry i goes to the tiles of value 2^i, for i within the spawn range and 15 above
// it; tiles outside that window keep their colour.
void GridHolder::SetTilesColors() {
  const auto [min, max] = ReadSpawnRange(GetWorld().Prefs());
  for (Tile* tile : tiles) {
    if (!tile || !tile->image) continue;
    std::optional<long> power = engine::PowerOfTwoExponent(tile->num);
    if (!power) continue;
    long exponent = *power;
    if (exponent < min || exponent > static_cast<long>(max) + 15) continue;
    if (exponent >= static_cast<long>(blockColors.size())) continue;
    tile->image->color = blockColors[static_cast<std::size_t>(exponent)];
  }
}

// ---- number names -------------------------------------------------------------------------

void GridHolder::CalculateExponent(std::string_view number) {
  CalculateExponent(engine::ParseBigInteger(number).value_or(engine::BigInteger(0)));
}

void GridHolder::CalculateExponent(const engine::BigInteger& number) { checkerPowVal = ExponentOf(number); }

std::string GridHolder::ConvertLargeNumber(std::string_view number) {
  return ConvertLargeNumber(engine::ParseBigInteger(number).value_or(engine::BigInteger(0)));
}

std::string GridHolder::ConvertLargeNumber(const engine::BigInteger& number) {
  TileShortForm form = TileShortFormOf(number);
  if (isCheckValue) CountUnit(GetWorld().Prefs(), form.unitIndex);
  isCheckValue = false;
  return form.text;
}

// ---- persistence --------------------------------------------------------------------------

// Every move writes the whole board, so the digits go straight into the saved text.
void GridHolder::SaveData() {
  std::string board;
  board.reserve(kTileCount * 4);
  for (Tile* tile : tiles) {
    if (!tile) continue;
    if (!board.empty()) board += ',';
    if (const std::optional<std::uint64_t> word = engine::ToWord(tile->num)) {
      char digits[24];
      board.append(digits, std::to_chars(digits, digits + sizeof digits, *word).ptr);
    } else {
      board += engine::ToDecimal(tile->num);
    }
  }
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  prefs.SetString(AppConstant::saveTilesNum, board);
  prefs.Flush();
}

// A saved piece that is not a power of two from 2 to the largest tile cannot be a tile: that tile keeps
// the value drawn at creation and the log says so. Pieces past the 40th are ignored.
void GridHolder::LoadData() {
  std::string board = GetWorld().Prefs().GetString(AppConstant::saveTilesNum);
  std::size_t start = 0;
  for (int i = 0; i < kTileCount; ++i) {
    std::size_t comma = board.find(',', start);
    std::string_view piece = std::string_view(board).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::optional<engine::BigInteger> value =
        piece.size() <= kMaxTileDigits ? engine::ParseBigInteger(piece) : std::nullopt;
    std::optional<long> exponent = value ? engine::PowerOfTwoExponent(*value) : std::nullopt;
    if (exponent && *exponent >= 1 && *exponent <= kLargestTileExponent) {
      CalculateExponent(piece);
      SetNum(i, "");
    } else {
      engine::Log::Warning("Saved tile " + std::to_string(i) + " is not a tile value ('" +
                           std::string(piece.substr(0, 40)) + "'); it keeps its drawn value");
    }
    if (comma == std::string::npos) {
      if (i + 1 < kTileCount) {
        engine::Log::Warning("The saved board has " + std::to_string(i + 1) +
                             " tiles; the others keep their drawn values");
      }
      break;
    }
    start = comma + 1;
  }
}

void GridHolder::SaveTotalScore() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  prefs.SetString(AppConstant::currentGameScore, engine::ToDecimal(totalSumCount + currMoveCount));
  prefs.Flush();
}

void GridHolder::LoadScore() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  if (!prefs.HasKey(AppConstant::currentGameScore)) return;
  std::string text = prefs.GetString(AppConstant::currentGameScore);
  std::optional<engine::BigInteger> score =
      text.size() <= kMaxScoreDigits ? engine::ParseBigInteger(text) : std::nullopt;
  if (!score || *score < 0) {
    engine::Log::Warning("The saved score '" + text.substr(0, 40) + "' is not a number; it stays " +
                         engine::ToDecimal(totalSumCount));
    return;
  }
  totalSumCount = *score;
}

// ---- crown --------------------------------------------------------------------------------

void GridHolder::KingValue() {
  highestValue = 250;
  for (Tile* tile : tiles) {
    if (tile && tile->num > highestValue) highestValue = tile->num;
  }
  for (Tile* tile : tiles) {
    if (!tile) continue;
    bool crowned = tile->num == highestValue;
    if (tile->kingSPrite) {
      tile->kingSPrite->SetEnabled(crowned);
      if (crowned && UiManager::uiManager) tile->kingSPrite->sprite = UiManager::uiManager->kingSprite;
    }
    if (tile->kingTileParticle) tile->kingTileParticle->SetActive(crowned);
  }
}

}  // namespace tarnvelt

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/big_integer.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"
#include "board/board_rules.hpp"
#include "board/number_names.hpp"
#include "board/stored_numbers.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace tarnvelt {

class Tile;
struct Tutorial;

// The board controller: 40 tiles in 5 columns of 8, their values, colours and persistence.
// Names such as CheckAdject or appriciation are deliberately the game's own: the scene, the
// driver's "call Class.Operation" and the docs all use them.
class GridHolder : public engine::Behaviour<GridHolder> {
 public:
  static constexpr int kColumns = rules::kColumns;
  static constexpr int kRows = rules::kRows;
  static constexpr int kTileCount = rules::kTileCount;
  static constexpr float kCellPitch = 175.0f;
  static constexpr double kFallSeconds = 0.18;

  // One per thread that runs a game.
  static inline thread_local GridHolder* grid = nullptr;

  // Scene-supplied. A view of a palette that lasts as long as the program, not a copy.
  std::span<const engine::Color> blockColors;
  engine::GameObject* blockPrefab = nullptr;
  engine::GameObject* tileParent = nullptr;
  engine::GameObject* lineParent = nullptr;
  engine::Text* scoreText = nullptr;
  engine::GameObject* RefTile = nullptr;
  engine::GameObject* line = nullptr;
  std::vector<std::string> appriciation;
  engine::Image* appriciationImg = nullptr;
  bool isColor = false;

  // Run-time state.
  std::array<Tile*, kTileCount> tiles{};
  std::vector<std::weak_ptr<engine::GameObject>> tilesLines;
  Tile* tempTile = nullptr;
  engine::Vec3 mousePos;
  bool click = false;
  std::array<int, kTileCount> selectedTempval{};
  int selectedTiles = 0;
  std::vector<int> lineCheck;
  int tileIndex = -1;
  int firstSelectedTile = 0;
  float detectTiles = 0.0f;
  std::int32_t checkerPowVal = 0;
  engine::Random initialRandomNu;
  engine::Random matchTileSoundsRandom;
  engine::Random appriciationWords;
  engine::Random generateRandomGems;
  std::array<int, kTileCount> destTile{};
  float tileMatcTime = 0.09f;
  engine::BigInteger totalSumCount;
  engine::BigInteger currMoveCount;
  std::string tempX;
  const std::array<std::string_view, kUnitCount>& units = Units();
  bool isCheckValue = false;
  std::array<int, 8> endGameCheckLine1{-1, 0, 1, 1, 1, 0, -1, -1};
  std::array<int, 8> endGameCheckLine2{1, 1, 1, 0, -1, -1, -1, 0};
  bool usingHamer = false;
  bool usingSwap1st = false;
  bool usingSwap2nd = false;
  Tile* selectToSwipTile = nullptr;
  engine::BigInteger x;
  engine::BigInteger highestValue{250};
  int doubleTileIndex = 0;
  int doubleChekervalue = 0;
  bool tutorialPressed = false;
  bool isCurrTutorialComp = false;
  int currTutorialNum = 0;
  int currBlockNum = 0;
  int currHandPos = 0;
  int currHandPosFirst = 0;
  bool ishandLerp = false;
  int panelCount = 0;
  // Coins owed by a power-up that has acted and is not yet charged.
  std::int32_t pendingCharge = 0;
  // Counts tile value writes, so what was worked out from the values can tell it still holds.
  std::uint64_t tileWrites = 0;

  // Operations by file; the rules they follow are plain functions in board/board_rules.cpp.

  // board/grid_holder.cpp: the board's life, its cells, number names, saving, the crown.
  GridHolder() = default;
  GridHolder(const GridHolder& other);
  ~GridHolder() override;
  void Awake() override;
  void Start() override;
  bool CallOperation(std::string_view name) override;
  void SetNum(int x, std::string_view t);
  const engine::BigInteger& GetNum(int x) const;
  void SetPosition(int x, int i, int j);
  void MovePosition(int x, engine::Vec3 pos, double time);
  void MoveDown(int x, int cnt);
  // Draws a new tile's exponent from the spawn range into the exponent register.
  void GenerateRandomTilesCount();
  void SetTilesColors();
  void TempFun();
  void CalculateExponent(std::string_view number);
  void CalculateExponent(const engine::BigInteger& number);
  std::string ConvertLargeNumber(std::string_view number);
  // The same for a value at hand, without a round trip through its digits.
  std::string ConvertLargeNumber(const engine::BigInteger& number);
  void SaveData();
  void LoadData();
  void SaveTotalScore();
  void LoadScore();
  void KingValue();
  // Layout position of a cell relative to the tile container.
  static engine::Vec3 CellPosition(int column, int row);

  // board/chain_selection.cpp: the pointer, the touch targets, the chain and its preview.
  // Samples the pointer while no panel covers the board.
  void Update() override;
  bool UpdateHasWork() const override { return false; }
  bool MouseInBlock(float x, float y) const;
  bool CheckAdject(int x, int y);
  bool Getclicked(int x) const;
  void Click(int x);
  void Unclick(int x);
  void TileMatched(int n);
  // The line segment from the chain's first tile to its n-th.
  void DrawLink(int n);
  void TileNotMatch(int n);
  int DetectLine() const;
  // The values of the first n selected tiles added up.
  engine::BigInteger SelectedSum(int n) const;

  // board/merge_loop.cpp: the main loop, the merge with its collapse and refill, the score
  // count-up.
  engine::Routine CalculateMoves();
  engine::Routine Scoring(engine::BigInteger sum);
  void PlayParticle();

  // board/end_check.cpp: game over.
  bool CheckEndgame() const;
  engine::Routine CheckGameEndFun();

  // tutorial/tutorial_start.cpp: the guided first game, run by the game screen while the
  // tutorial is unfinished.
  engine::Routine StartTutorial();
  // Takes the hand and the button highlights off the screen.
  void PowerUpTutorialCheck();
  // The step `currTutorialNum` names, or nullptr when the scene has no such step.
  Tutorial* CurrentTutorial() const;

  // progression/milestone_check.cpp: the milestone check after a merge in normal play.
  void CheckHighestAndLowestTileNumber();

  // progression/milestone_panels.cpp: the highest-block and double-it milestones.
  engine::Routine ShowHighestBlockPanel(double t);
  engine::Routine ShowDoubleItPanel(double t);
  engine::Routine DoubleNumValue(int x, double t);

  // progression/lowest_tile_removal.cpp: the lowest-tile removal.
  engine::Routine StartRemoveTileFun(double t);
  void RemoveLowestNumberTile();
  engine::Routine RemoveTileAnimation(Tile* tile);

  // progression/power_up_arming.cpp: arming the power-ups; the next tap on the board uses them.
  void UseHamerPower();
  void UseSwapPower();

 private:
  // The preview's label and tint for the chain it last showed: a poll while the finger rests
  // on the same tile shows the same result, and adding the chain up again was most of the poll.
  struct Preview {
    std::array<int, kTileCount> chain{};
    int length = -1;
    std::uint64_t tileWrites = 0;
    std::string text;
    std::optional<long> exponent;
  };
  Preview preview_;

  // board/grid_holder.cpp
  void BuildTiles();
  // The spawn range as a draw reads it: a game not started from zero draws from the first one.
  SpawnRange SpawnRangeForDraw();
  void DrawTileExponent(SpawnRange range);
  bool InNormalPlay() const;
  bool AnyPowerUpMode() const { return usingHamer || usingSwap1st || usingSwap2nd; }

  // board/chain_selection.cpp
  bool FollowsValueRule(int candidate);
  void SelectionStep();
  void ShowPreview(bool chainShown);
  void SwitchEffect(engine::GameObject* effect, bool on);

  // board/merge_loop.cpp
  engine::GameObject* MergeEffect(const Tile& tile, int chainLength) const;
  engine::Routine Merge();
  void TutorialReleaseGate();
  void FinishMove();
  // Returns the slot the merge result ends in. New tiles start as many rows above their
  // column's kept tiles as it lost, or (the tutorial's hammer step) one row lower than the
  // slot they fall to.
  int CollapseAndRefill(int lastSlot, bool tutorialHammerStep = false);

  // board/power_up_taps.cpp: a release in a power-up mode, and its payment.
  engine::Routine PowerUpTap();
  void BeginCharge(std::string_view priceKey, bool normalPlay);
  void CompleteCharge();
  void TapEnding();
  // The step-completion mark of the tutorial's hammer or swap step.
  void MarkPowerUpStepDone(bool Tutorial::*stepKind);

  // tutorial/tutorial_start.cpp
  void DiscardTiles();
  void GlideHand();
  void SetOutTutorialTiles(const Tutorial& step);
  engine::Vec3 TutorialTilePosition(int index) const;

  // progression/milestone_panels.cpp
  void PlayLevelSound();
  void TintWithValue(engine::Image* image, const engine::BigInteger& value) const;
  // The colour of the tiles of value 2^exponent; none for a value that is not a power of two.
  void TintWithExponent(engine::Image* image, std::optional<long> exponent) const;
  void ShowShortForm(engine::Text* text, const engine::BigInteger& value);

  // progression/lowest_tile_removal.cpp
  // `detail`: our own line under the description, saying what the page changes.
  void ShowRemovalStage(const engine::BigInteger& value, const char* title, const char* description,
                        const std::string& detail);
  void ShowRemovalDetail(const std::string& detail);
};

}  // namespace tarnvelt

// The board's chain: pointer sampling, the touch targets, the neighbour test, the value rule,
// the line segments and the preview of the merge result.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "board/tile.hpp"
#include "engine/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/input.hpp"
#include "engine/line_segment.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/haptics.hpp"
#include "feedback/sound_manager.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {
// Turns the pointer into a chain of slots. Update records where the pointer is, and SelectionStep
// finds the tile under it, then steps the chain back by one, extends it or leaves it alone, and
// refreshes the preview. The first selectedTiles entries of selectedTempval are the chain in
// order; entries beyond them are stale. tileIndex and firstSelectedTile carry the two ends of a
// new link from the hit test and the neighbour test to DrawLink, so those must run first.
GamePlayPanel* GameScreen() {
  return UiManager::uiManager ? UiManager::uiManager->gamePlayPanel : nullptr;
}
}  // namespace

void GridHolder::Update() {
  if (!AppConstant::isUiActive) {
    const engine::Pointer& pointer = GetWorld().Input();
    // The release is tested second, so a press and release within one frame leave click false.
    // While a panel is up, click and mousePos keep their last values.
    if (pointer.PressedThisFrame()) click = true;
    if (pointer.ReleasedThisFrame()) click = false;
    mousePos = {pointer.Position().x, pointer.Position().y, 0.0f};
  }
  GlideHand();
}

bool GridHolder::MouseInBlock(float x, float y) const {
  float d = detectTiles;
  return x - d <= mousePos.x && mousePos.x <= x + d && y - d <= mousePos.y && mousePos.y <= y + d;
}

// Records x as the start of the next link even when the test fails, so callers pass the chain's
// newest tile first.
bool GridHolder::CheckAdject(int x, int y) {
  firstSelectedTile = x;
  if (!rules::NeighbourByCosine(x, y)) return false;
  engine::Vec2 screen = GetWorld().ScreenSize();
  // A 1080 by 1920 screen has a ratio of 0.5625 and gets the 430 limit; one of 3 to 4 gets 250.
  float limit = screen.x / screen.y < 0.57f ? 430.0f : 250.0f;
  return engine::Distance(tiles[x]->Object().ScreenPosition(), tiles[y]->Object().ScreenPosition()) <= limit;
}

bool GridHolder::Getclicked(int x) const { return tiles[x]->GetClicked(); }

void GridHolder::Click(int x) {
  Tile& tile = *tiles[x];
  if (!tile.Object().ActiveInHierarchy()) return;
  tile.Click();
  if (!AnyPowerUpMode() && AppConstant::isClickAnim && tile.animator) {
    tile.animator->ResetTrigger("Bounce");
    tile.animator->SetTrigger("Bounce");
    tile.animator->SetEnabled(true);
    PlaySound("PanelShow");
  }
}

void GridHolder::Unclick(int x) {
  Tile& tile = *tiles[x];
  tile.Unclick();
  if (!AnyPowerUpMode() && AppConstant::isClickAnim && tile.animator) {
    tile.animator->ResetTrigger("Bounce");
    tile.animator->SetTrigger("Bounce");
    tile.animator->SetEnabled(true);
  }
  SwitchEffect(tile.selectedBlockParticle, false);
  if (lineCheck.size() == 1) lineCheck.clear();
}

void GridHolder::TileMatched(int n) {
  if (n < 2) return;
  if (line && lineParent) DrawLink(n);
  PlaySound("PanelShow");
  PlayGatedHaptic(GetWorld(), engine::HapticKind::LightImpact);
}

void GridHolder::DrawLink(int n) {
  engine::GameObject& segment = GetWorld().Clone(*line, lineParent);
  segment.SetActive(true);
  // The link made when the chain reaches n tiles sits at n - 1, where TileNotMatch looks it up by
  // the same length. The weak pointer lets a segment destroyed elsewhere simply fail to lock.
  tilesLines[static_cast<std::size_t>(n - 1)] = segment.weak_from_this();
  if (auto* drawn = segment.GetComponent<engine::LineSegment>()) {
    engine::Color color = tiles[tileIndex]->image ? tiles[tileIndex]->image->color : engine::Color{};
    drawn->startColor = color;
    drawn->endColor = color;
    drawn->start = tiles[firstSelectedTile]->Object().ScreenPosition();
    drawn->end = tiles[tileIndex]->Object().ScreenPosition();
  }
}

void GridHolder::TileNotMatch(int n) {
  if (n < 2) return;
  if (InNormalPlay()) PlaySound("TileBack");
  if (auto segment = tilesLines[static_cast<std::size_t>(n - 1)].lock()) GetWorld().Destroy(*segment, 0.1);
  PlayGatedHaptic(GetWorld(), engine::HapticKind::LightImpact);
}

// Gives 1 when each slot has another one step away in number, 2 when each has one 8 away,
// otherwise 0. Slots 0, 1, 9 give 0, since 9 has no partner at 1 and 0 has none at 8. An empty
// list gives 1, and 1 wins when both hold, as for 0, 1, 8, 9.
int GridHolder::DetectLine() const {
  bool column = true;
  bool row = true;
  for (int a : lineCheck) {
    bool besideInColumn = false;
    bool besideInRow = false;
    for (int b : lineCheck) {
      besideInColumn = besideInColumn || std::abs(a - b) == 1;
      besideInRow = besideInRow || std::abs(a - b) == 8;
    }
    column = column && besideInColumn;
    row = row && besideInRow;
  }
  if (column) return 1;
  return row ? 2 : 0;
}

// In a machine word while the sum fits one, as nearly every chain's does: the preview asks for
// it in every poll while a finger is down.
engine::BigInteger GridHolder::SelectedSum(int n) const {
  std::uint64_t word = 0;
  for (int i = 0; i < n; ++i) {
    const engine::BigInteger& value = tiles[selectedTempval[static_cast<std::size_t>(i)]]->num;
    const std::optional<std::uint64_t> part = engine::ToWord(value);
    // Compared by subtraction, because adding first could wrap: with 2^63 already summed, another
    // 2^63 exceeds the remaining 2^63 - 1 and moves the sum to a big integer.
    if (!part || *part > std::numeric_limits<std::uint64_t>::max() - word) {
      engine::BigInteger sum = word;
      // Starts at i, not 0, as word already holds the parts before i.
      for (int j = i; j < n; ++j) sum += tiles[selectedTempval[static_cast<std::size_t>(j)]]->num;
      return sum;
    }
    word += *part;
  }
  return word;
}

// The rule of values, the neighbour test, and in a power-up mode no chain beyond the tapped tile.
bool GridHolder::FollowsValueRule(int candidate) {
  int n = selectedTiles;
  if (n == 0) return true;
  int newest = selectedTempval[static_cast<std::size_t>(n - 1)];
  // Runs before the other refusals and sets firstSelectedTile, which DrawLink needs once the
  // candidate is accepted.
  if (!CheckAdject(newest, candidate)) return false;
  if (n == 1 && AnyPowerUpMode()) return false;
  return rules::FollowsValueRule(n, tiles[newest]->num, tiles[candidate]->num);
}

void GridHolder::SelectionStep() {
  AppConstant::isClickAnim = true;
  // Half the side of the square touch target, scaled by the reference tile: at a screen x of 720
  // it is 50, at 1080 it is 75.
  detectTiles = RefTile ? RefTile->ScreenPosition().x * 50.0f / 720.0f : 0.0f;

  // The tiles share their container, so its part of their screen positions is worked out once.
  const engine::GameObject* container = tiles[0]->Object().Parent();
  const engine::GameObject::ChildFrame frame = container ? container->ScreenFrameOfChildren() : engine::GameObject::ChildFrame{};
  tileIndex = -1;
  for (int i = 0; i < kTileCount; ++i) {
    const engine::GameObject& tile = tiles[i]->Object();
    engine::Vec2 at = container && tile.Parent() == container ? frame.At(tile.position) : tile.ScreenPosition();
    if (MouseInBlock(at.x, at.y)) {
      tileIndex = i;
      break;
    }
  }
  // Between tiles the chain and preview stay as they were.
  if (tileIndex < 0) return;

  int& n = selectedTiles;
  // Moving back onto the last tile but one drops the newest: with chain 3, 4, 5, pointing at 4
  // leaves 3, 4. The preview catches up on the next call.
  if (n > 1 && tileIndex == selectedTempval[static_cast<std::size_t>(n - 2)]) {
    // Needs the length before the decrement to find the link.
    TileNotMatch(n);
    int newest = selectedTempval[static_cast<std::size_t>(n - 1)];
    Unclick(newest);
    --n;
    if (!lineCheck.empty()) lineCheck.pop_back();
    return;
  }
  if (!Getclicked(tileIndex) && FollowsValueRule(tileIndex)) {
    Click(tileIndex);
    selectedTempval[static_cast<std::size_t>(n)] = tileIndex;
    lineCheck.push_back(tileIndex);
    if (InNormalPlay()) SwitchEffect(tiles[tileIndex]->selectedBlockParticle, true);
    ++n;
    // Called after the increment, since it takes the new length.
    TileMatched(n);
  }

  if (n >= 2) AppConstant::isUserMatching = true;
  ShowPreview(n >= 2);
}

// The preview tile stands in for the score label while a chain of two or more is up.
void GridHolder::ShowPreview(bool chainShown) {
  GamePlayPanel* screen = GameScreen();
  if (screen && screen->demoTile) screen->demoTile->Object().SetActive(chainShown);
  if (scoreText) scoreText->Object().SetActive(!chainShown);
  if (!screen) return;
  const int n = selectedTiles;
  const auto chain = selectedTempval.begin();
  // A label written while a unit count is owed must count it, so that write is never skipped.
  const bool current = !isCheckValue && preview_.length == n && preview_.tileWrites == tileWrites &&
                       std::equal(chain, chain + n, preview_.chain.begin());
  if (!current) {
    const engine::BigInteger result = rules::MergeResult(SelectedSum(n));
    preview_.text = screen->demoTileText ? ConvertLargeNumber(result) : std::string();
    preview_.exponent = engine::PowerOfTwoExponent(result);
    std::copy(chain, chain + n, preview_.chain.begin());
    preview_.length = n;
    preview_.tileWrites = tileWrites;
  }
  if (screen->demoTileText) screen->demoTileText->SetText(preview_.text);
  TintWithExponent(screen->demoTile, preview_.exponent);
}

void GridHolder::SwitchEffect(engine::GameObject* effect, bool on) {
  if (effect) effect->SetActive(on);
}

}  // namespace tarnvelt

#include "app/simulated_game.hpp"

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "app/game_session.hpp"
#include "app/world_walk.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/number_names.hpp"
#include "board/tile.hpp"
#include "engine/animator.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/particle_effect.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"
#include "feedback/particle_switches.hpp"
#include "feedback/readable_label.hpp"
#include "feedback/sound_manager.hpp"
#include "feedback/tile_cue.hpp"
#include "screens/game_play_panel.hpp"
#include "screens/price_tag.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {

// From the digits, so that scores past the range of a double still have one; 0 for 0.
double Log10OfDecimal(const std::string& digits) {
  if (digits.empty() || digits == "0" || digits[0] == '-') return 0;
  const std::size_t lead = std::min<std::size_t>(digits.size(), 15);
  return static_cast<double>(digits.size() - lead) + std::log10(std::stod(digits.substr(0, lead)));
}

// Tiles hold powers of two: their exponents come without a logarithm.
int TileExponent(const engine::BigInteger& value) {
  const std::optional<long> exponent = engine::PowerOfTwoExponent(value);
  return exponent ? static_cast<int>(*exponent) : ExponentOf(value);
}

// Longer than any animation, panel or end sequence of the game takes.
constexpr int kPatienceFrames = 600;
// Enough for the longest run of milestone panels (a removal's three stages and its rewards).
constexpr int kPanelFrames = 60 * 60;

class SimulatedGame {
 public:
  SimulatedGame(std::uint64_t seed, Strategy strategy, engine::Ticks frameTime)
      : strategy_(strategy), random_(seed ^ 0x5eed'b07'5eedULL), session_((Reset(prefs_), prefs_), seed, nullptr, AdNetworkChoice::Off) {
    figures_.seed = seed;
    session_.SetFrameTime(frameTime);
  }

  GameFigures Play(int maxMoves) {
    const auto start = std::chrono::steady_clock::now();
    session_.Start();
    // The game opens on its main menu once the loading cover has handed over.
    StepUntil([this] { return Pressable("Canvas/MainMenuPanel/PlayGame") != nullptr; });
    if (engine::Button* play = Pressable("Canvas/MainMenuPanel/PlayGame")) play->Click();
    session_.StepTime(engine::kTicksPerSecond / 3);
    StopWhatOnlyTheEyeFollows();
    coins_ = Coins();
    removalsSeen_ = prefs_.GetInt(AppConstant::minValuePowCnt);
    while (figures_.moves < maxMoves && (PlayMove() || Continue())) {
    }
    figures_.truncated = figures_.moves >= maxMoves;
    Finish();
    figures_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return figures_;
  }

 private:
  static void Reset(engine::PreferenceStore& prefs) {
    AppConstant::ResetRunTimeFlags();
    prefs.SetInt(AppConstant::isStartTutorial, 1);
  }

  // Nothing ever draws a simulated game, so what is there only for the eye (the numbers' marks,
  // the labels' colours, the price labels, the particle effects and their tints, the tiles'
  // effect objects and the chain's line) is switched off or let go once the board is built: no
  // figure depends on them, and every frame ran them. The close buttons are found here once, in
  // the order a walk meets them.
  void StopWhatOnlyTheEyeFollows() {
    ForEachObject(session_.World(), [this](engine::GameObject& object) {
      for (const std::shared_ptr<engine::Component>& component : object.Components()) {
        engine::Component* c = component.get();
        if (dynamic_cast<TileCue*>(c) || dynamic_cast<ReadableLabel*>(c) || dynamic_cast<PriceTag*>(c) ||
            dynamic_cast<engine::ParticleEffect*>(c) || dynamic_cast<SetParticleEffectColors*>(c)) {
          c->SetEnabled(false);
        }
      }
      if (object.Name() == "CloseBtn") closeButtons_.push_back(object.weak_from_this());
    });
    // The effects the tiles switch on and the chain's line segments are objects of their own,
    // switched, timed and cloned for every link and merge; without them the board plays on.
    GridHolder& grid = Grid();
    for (Tile* tile : grid.tiles) {
      for (engine::GameObject** effect : tile->EffectSlots()) *effect = nullptr;
      // The tiles' bounce on a press.
      if (tile->animator) tile->animator->SetEnabled(false);
      tile->animator = nullptr;
    }
    grid.line = nullptr;
    // The labels that count the score up and preview a chain's result.
    grid.scoreText = nullptr;
    if (GamePlayPanel* screen = UiManager::uiManager ? UiManager::uiManager->gamePlayPanel : nullptr) {
      screen->demoTile = nullptr;
      screen->demoTileText = nullptr;
    }
    // Nor does anyone listen: every sound looked its name up among the player's sounds.
    SoundManager::instance = nullptr;
  }

  GridHolder& Grid() { return *session_.Grid(); }
  int Coins() const { return prefs_.GetInt(AppConstant::gameCoinsCount); }

  // Steps until the condition holds, at most kPatienceFrames; whether it held.
  bool StepUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < kPatienceFrames; ++frame) {
      if (done()) return true;
      session_.Step();
    }
    return done();
  }

  engine::Button* Pressable(const char* path) {
    engine::GameObject* object = session_.World().Find(path);
    auto* button = object && object->ActiveInHierarchy() ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->interactable && button->Enabled() ? button : nullptr;
  }

  engine::Button* VisibleCloseButton() {
    for (const std::weak_ptr<engine::GameObject>& weak : closeButtons_) {
      const std::shared_ptr<engine::GameObject> object = weak.lock();
      if (!object || object->Destroyed() || !object->ActiveInHierarchy()) continue;
      auto* button = object->GetComponent<engine::Button>();
      if (button && button->interactable && button->Enabled()) return button;
    }
    return nullptr;
  }

  // Milestone panels hold the board until they are closed, stage after stage; a close button
  // takes its press once its panel is fully shown. The board they leave, accounted. When no
  // panel was up, no frame has run since the last move was looked at and accounted, so that
  // look still holds.
  ExponentBoard ClosePanels() {
    std::optional<ExponentBoard> last = std::exchange(lastLook_, std::nullopt);
    for (int frame = 0; frame < kPanelFrames && (AppConstant::isUiActive || AppConstant::isAdRemoveBlockPanel); ++frame) {
      if (engine::Button* close = VisibleCloseButton()) close->Click();
      session_.Step();
      last.reset();
    }
    if (last) return *last;
    const ExponentBoard board = Board();
    Account(board);
    return board;
  }

  ExponentBoard Board() {
    ExponentBoard board{};
    for (int slot = 0; slot < rules::kTileCount; ++slot) board[static_cast<std::size_t>(slot)] = TileExponent(Grid().tiles[slot]->num);
    return board;
  }

  // A move, when one is left and the board takes it.
  bool PlayMove() {
    const ExponentBoard before = ClosePanels();
    const std::vector<int> chain = ChooseChain(before, strategy_, random_);
    if (chain.empty()) return false;
    session_.Drag(chain);
    StepUntil([&] { return Grid().selectedTiles == 0; });
    session_.Step();
    const ExponentBoard after = Board();
    if (after == before) return false;  // refused: the game sees no move either
    ++figures_.moves;
    Account(after);
    lastLook_ = after;
    return true;
  }

  // No move left: a hammer on the lowest tile while coins last.
  bool Continue() {
    if (!StepUntil([&] { return Pressable("Canvas/GameOverPanel/UseHamerPower") != nullptr; })) return false;
    if (Coins() < prefs_.GetInt(AppConstant::smashValue)) return false;
    Pressable("Canvas/GameOverPanel/UseHamerPower")->Click();
    engine::Button* pay = nullptr;
    if (!StepUntil([&] { return (pay = Pressable("Canvas/RewardPanel/CoinBtn")) != nullptr; })) return false;
    pay->Click();
    if (!StepUntil([&] { return Grid().usingHamer && !AppConstant::isUiActive; })) return false;
    const ExponentBoard board = Board();
    session_.Tap(static_cast<int>(std::min_element(board.begin(), board.end()) - board.begin()));
    StepUntil([&] { const GridHolder& g = Grid();
      return !g.usingHamer && !g.usingSwap1st && !g.usingSwap2nd && g.selectedTiles == 0; });
    session_.StepTime(engine::kTicksPerSecond / 2);  // the smashed tile's column refills
    ++figures_.powerUpsBought;
    Account();
    return true;
  }

  void Account() { Account(Board()); }

  // Coins gained and spent, removals begun, the highest block, since the last look.
  void Account(const ExponentBoard& board) {
    const int coins = Coins();
    (coins > coins_ ? figures_.coinsEarned : figures_.coinsSpent) += std::abs(coins - coins_);
    coins_ = coins;
    for (const int removals = prefs_.GetInt(AppConstant::minValuePowCnt); removalsSeen_ < removals; ++removalsSeen_) {
      figures_.removalMoves.push_back(figures_.moves);
    }
    figures_.highestExponent = std::max(figures_.highestExponent, *std::max_element(board.begin(), board.end()));
  }

  void Finish() {
    figures_.removals = static_cast<int>(figures_.removalMoves.size());
    figures_.finalScore = engine::ToDecimal(Grid().totalSumCount);
    figures_.scoreLog10 = Log10OfDecimal(figures_.finalScore);
    figures_.gameSeconds = session_.World().Time();
  }

  Strategy strategy_;
  engine::Random random_;
  engine::MemoryPreferenceStore prefs_;
  GameSession session_;
  GameFigures figures_;
  int coins_ = 0;
  int removalsSeen_ = 0;
  // Every close button of the scene, which builds them all at its start.
  std::vector<std::weak_ptr<engine::GameObject>> closeButtons_;
  // The board as the last move left it, looked at and accounted, until the next frame runs.
  std::optional<ExponentBoard> lastLook_;
};

}  // namespace

GameFigures PlaySimulatedGame(std::uint64_t seed, Strategy strategy, int maxMoves, engine::Ticks frameTime) {
  return SimulatedGame(seed, strategy, frameTime).Play(maxMoves);
}

}  // namespace tarnvelt

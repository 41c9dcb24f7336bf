/*
 * Builds the panels for milestones, tile removal, the power-up offer, the two tap modes and the
 * end of the game, and stores a pointer to each in the screen controller. A builder creates a
 * hidden object, adds the panel's component, then fills that component's fields with the labels,
 * images and animator it makes. Buttons reach the component through operation names given as
 * strings, so those strings have to match what the component offers. Within a panel, too, the
 * order of creation is the order of drawing, so whatever belongs behind a block is made before it.
 */
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "progression/double_block_panel.hpp"
#include "progression/game_over_panel.hpp"
#include "progression/highest_block_panel.hpp"
#include "progression/power_up_panel.hpp"
#include "progression/remove_tile_panel.hpp"
#include "progression/reward_panel.hpp"
#include "progression/stage_panels.hpp"
#include "scene/scene_builders.hpp"
#include "scene/scene_kit.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt::scene {

namespace {

using engine::GameObject;
using engine::World;

constexpr engine::Vec2 kButtonSize{520.0f, 130.0f};
constexpr float kBlockSize = 190.0f;
constexpr engine::Color kHalo = engine::Color{1.0f, 0.82f, 0.25f, 0.9f};

// The default height lies 100 under the top of a 900-high card, which is centred at 40 and so ends
// at 490. The taller game-over card passes its own.
engine::Text& Title(World& world, GameObject& panel, std::string_view text, float y = 390.0f) {
  return Label(world, panel, "Title", {0.0f, y, 0.0f}, 76.0f, {800.0f, 110.0f}, text);
}

engine::Text& Line(World& world, GameObject& panel, const char* name, std::string_view text, float y) {
  engine::Text& line = Label(world, panel, name, {0.0f, y, 0.0f}, 44.0f, {780.0f, 80.0f}, text);
  line.bold = false;
  line.color = kMuted;
  return line;
}

// `operation` names both the button and what it calls. With the default, the name CloseBtn also
// makes ButtonObject give it the back key, so Enter and back both close the panel; with another
// name, only Enter presses it.
template <class Panel>
void BindClose(World& world, GameObject& object, Panel& panel, std::string_view caption, float y,
               const char* operation = "CloseBtn") {
  engine::Button& button = ButtonObject(world, object, operation, caption, {0.0f, y, 0.0f}, kButtonSize, kGreen);
  button.Bind(panel, operation);
  button.confirmKey = true;
}

HighestBlockPanel& BuildHighestBlockPanel(World& world, GameObject& canvas) {
  GameObject& object = ModalPanelObject(world, canvas, "HighestBlockPanel", {880.0f, 900.0f});
  auto& panel = object.AddComponent<HighestBlockPanel>();
  panel.animator = &PanelAnimator(object, {"Panel", "Blinking", "Back"}, "OnEndPanelAnimation");
  Title(world, object, "New Highest Block!");
  // A golden disc behind the new highest block, under it in drawing order.
  panel.particle = &Picture(world, object, "Particle", {0.0f, 140.0f, 0.0f}, {320.0f, 320.0f}, kHalo, "", 160.0f)
                        .Object();
  panel.particle->SetActive(false);
  // One call fills two fields: Block returns the number's label and writes the block's face
  // through the last argument.
  panel.previousBlockText = &Block(world, object, "PrevBlock", {-270.0f, 120.0f, 0.0f}, 150.0f, &panel.prevBlock);
  panel.highestBlockText = &Block(world, object, "CurrBlock", {0.0f, 140.0f, 0.0f}, 230.0f, &panel.currBlock);
  panel.nextBlockText = &Block(world, object, "NextBlock", {270.0f, 120.0f, 0.0f}, 150.0f, &panel.nextBlock);
  Line(world, object, "Caption", "You earned coins", -110.0f);
  // The amount actually added, beside a coin.
  panel.gemText = &Label(world, object, "GemText", {-60.0f, -190.0f, 0.0f}, 64.0f, {200.0f, 90.0f});
  // The text box ends at x 40 and the coin begins at 48. Aligned right, the amount stays beside
  // the coin however many digits it has.
  panel.gemText->alignment = engine::TextAlignment::Right;
  panel.gemText->color = kGold;
  Picture(world, object, "GemIcon", {90.0f, -190.0f, 0.0f}, {84.0f, 84.0f}, kWhite, "coin");
  BindClose(world, object, panel, "Continue", -330.0f);
  return panel;
}

DoubleBlockPanel& BuildDoubleBlockPanel(World& world, GameObject& canvas) {
  GameObject& object = ModalPanelObject(world, canvas, "DoubleBlockPanel", {880.0f, 860.0f});
  auto& panel = object.AddComponent<DoubleBlockPanel>();
  // DoubleIt comes first and so becomes the entrance. None of the other three names is one that
  // PanelAnimator fades, so this panel has no closing clip.
  panel.animator = &PanelAnimator(object, {"DoubleIt", "Arrows", "Blinking", "WatchAd"}, "ArrowsAnimation");
  Title(world, object, "Double It!");
  panel.currHighestBlockText = &Block(world, object, "CurrBlock", {-200.0f, 120.0f, 0.0f}, kBlockSize, &panel.currBlock);
  Picture(world, object, "Arrow", {0.0f, 120.0f, 0.0f}, {90.0f, 90.0f}, kWhite, "play");
  panel.nextHighestBlockText = &Block(world, object, "NextBlock", {200.0f, 120.0f, 0.0f}, kBlockSize, &panel.nextBlock);
  panel.gemBuyText = &Line(world, object, "GemBuyText", "", -100.0f);
  panel.particle = &Child(world, object, "Particle");
  panel.particle->SetActive(false);
  // Enter claims the offer, while the back key belongs to the red button below, which is named
  // CloseBtn.
  BindClose(world, object, panel, "Claim", -230.0f, "GemClaimBtn");
  ButtonObject(world, object, "CloseBtn", "", {370.0f, 400.0f, 0.0f}, {100.0f, 100.0f}, kRed, "close")
      .Bind(panel, "CloseBtn");
  return panel;
}

// `Panel` appears only in the return type, so callers have to name it. It needs the fields
// `animator`, `currBlockText`, `nextBlockText`, `nextBlock` and `particle`.
template <class Panel>
Panel& BuildStagePanel(World& world, GameObject& canvas, const char* name, std::string_view title,
                       std::string_view description) {
  GameObject& object = ModalPanelObject(world, canvas, name, {860.0f, 820.0f});
  auto& panel = object.AddComponent<Panel>();
  panel.animator = &PanelAnimator(object, {"Panel", "Blinking", "Back"}, "OnEndPanelAnimation");
  Title(world, object, title);
  Line(world, object, "Description", description, 280.0f);
  // The null pointer means that the panel gets only this block's label; the face of the next block
  // is the one it keeps.
  panel.currBlockText = &Block(world, object, "CurrBlock", {0.0f, 60.0f, 0.0f}, kBlockSize, nullptr);
  panel.nextBlockText = &Block(world, object, "NextBlock", {260.0f, 60.0f, 0.0f}, 120.0f, &panel.nextBlock);
  panel.particle = &Child(world, object, "Particle");
  panel.particle->SetActive(false);
  BindClose(world, object, panel, "Continue", -250.0f);
  return panel;
}

RemoveTilePanel& BuildRemoveTilePanel(World& world, GameObject& canvas) {
  GameObject& object = ModalPanelObject(world, canvas, "RemoveTilePanel", {860.0f, 900.0f});
  auto& panel = object.AddComponent<RemoveTilePanel>();
  // No callback follows the entrance here, and this is the panel that uses In as well as Out.
  panel.animator = &PanelAnimator(object, {"Show", "In", "Out", "Back"}, nullptr);
  panel.titleText = &Title(world, object, "");
  panel.descriptionText = &Line(world, object, "Description", "", 290.0f);
  // A square of 330 with a corner radius of 165 is a circle, showing 50 beyond each side of the
  // 230-wide block drawn over it.
  panel.star = &Picture(world, object, "Star", {0.0f, 70.0f, 0.0f}, {330.0f, 330.0f}, kHalo, "", 165.0f).Object();
  panel.highestNumText = &Block(world, object, "Block", {0.0f, 70.0f, 0.0f}, 230.0f, &panel.block);
  panel.detailText = &Line(world, object, "Detail", "", -130.0f);
  panel.detailText->color = kGold;
  BindClose(world, object, panel, "Continue", -300.0f);
  return panel;
}

RewardPanel& BuildRewardPanel(World& world, GameObject& canvas) {
  GameObject& object = ModalPanelObject(world, canvas, "RewardPanel", {880.0f, 1000.0f});
  auto& panel = object.AddComponent<RewardPanel>();
  panel.animator = &PanelAnimator(object, {"Show", "Blink", "Close"}, "AnimateButton");
  panel.banner = &Picture(world, object, "Banner", {0.0f, 300.0f, 0.0f}, {220.0f, 220.0f}, kWhite);
  // The banner starts without a picture; these are the sprite names the panel has for it.
  panel.swipeBaner = "swap";
  panel.smashBaner = "hammer";
  panel.alertBaner = "coin";
  panel.descriptionText = &Label(world, object, "DescriptionText", {0.0f, 120.0f, 0.0f}, 54.0f, {800.0f, 90.0f});

  engine::Button& coinBtn = ButtonObject(world, object, "CoinBtn", "", {0.0f, -40.0f, 0.0f}, kButtonSize, kGold, "coin");
  panel.coinBtn = &coinBtn;
  // The coin goes left of the price the button shows.
  coinBtn.Object().Find("Icon")->position.x = -70.0f;
  // With no caption the icon was placed at the centre, where it would lie under this price; moved
  // to -70, it leaves the middle of the button free.
  panel.coinValue1 = &Label(world, coinBtn.Object(), "CoinValue1", {40.0f, 0.0f, 0.0f}, 54.0f, {200.0f, 110.0f});
  panel.coinValue1->color = engine::Color::FromRgb(0x6b3a00);  // white does not read on gold
  engine::Text& priceTag = Line(world, object, "PriceTag", "", -140.0f);
  panel.coinValue2 = &priceTag;
  engine::Text& outOfCoins = Line(world, object, "OutOfCoins", "Watch an ad to get it free", -40.0f);
  // The text for a player without coins sits at -40, the same height as the coin button, so the
  // two groups must not be shown together.
  panel.withCoinsObject = {&coinBtn.Object(), &priceTag.Object()};
  panel.withoutCoinsObject = {&outOfCoins.Object()};

  ButtonObject(world, object, "WatchAd", "Watch ad", {0.0f, -260.0f, 0.0f}, kButtonSize, kBlue, "ad")
      .Bind(panel, "WatchAd");
  ButtonObject(world, object, "CloseBtn", "", {370.0f, 450.0f, 0.0f}, {100.0f, 100.0f}, kRed, "close")
      .Bind(panel, "CloseBtn");

  // The four notices share one place at the foot of the card and start hidden, so only one may be
  // shown at a time. The two whose names end in WithoutCoin leave out the offer to pay.
  auto notice = [&](const char* name, std::string_view text) {
    engine::Text& line = Line(world, object, name, text, -380.0f);
    line.color = engine::Color::FromRgb(0xffb3b3);
    line.Object().SetActive(false);
    return &line;
  };
  panel.internetText = notice("InternetText", "No connection. Try again, or pay with coins.");
  panel.internetTextWithoutCoin = notice("InternetTextWithoutCoin", "No connection. Try again later.");
  panel.adNotAvailableText = notice("AdNotAvailableText", "No ad right now. Pay with coins?");
  panel.adNotAvailableTextWithoutCoin = notice("AdNotAvailableTextWithoutCoin", "No ad right now. Try again later.");
  return panel;
}

// A hint card over the header while the board waits for the tap.
GameObject& BuildModePanel(World& world, GameObject& canvas, const char* name, std::string_view hint, const char* icon) {
  // Built from a plain picture and not from ModalPanelObject, which would dim the whole screen and
  // cover the board the player has to tap. For that reason it also hides itself at the end.
  GameObject& object = Picture(world, canvas, name, {0.0f, 800.0f, 0.0f}, {960.0f, 190.0f}, kCard, "", 50.0f).Object();
  auto& panel = object.AddComponent<PowerUpPanel>();
  Picture(world, object, "Icon", {-360.0f, 0.0f, 0.0f}, {110.0f, 110.0f}, kWhite, icon);
  Label(world, object, "Hint", {-20.0f, 0.0f, 0.0f}, 48.0f, {560.0f, 160.0f}, hint);
  ButtonObject(world, object, "CloseBtn", "", {380.0f, 0.0f, 0.0f}, {110.0f, 110.0f}, kRed, "close")
      .Bind(panel, "CloseBtn");
  object.SetActive(false);
  return object;
}

GameOverPanel& BuildGameOverPanel(World& world, GameObject& canvas) {
  GameObject& object = ModalPanelObject(world, canvas, "GameOverPanel", {860.0f, 1000.0f});
  auto& panel = object.AddComponent<GameOverPanel>();
  panel.animator = &PanelAnimator(object, {"Panel", "Blinking", "Back"}, "OnOutOfPanelEndAnimation");
  Title(world, object, "No moves left", 420.0f);
  Line(world, object, "Message", "Use a power-up to go on", 300.0f);
  // The power-ups with their prices at the buttons' right ends.
  auto powerUp = [&](const char* name, std::string_view caption, float y, const char* icon, std::string_view price) {
    engine::Button& button = ButtonObject(world, object, name, caption, {0.0f, y, 0.0f}, kButtonSize, kBlue, icon);
    GameObject& text = *button.Object().Find("Text");
    // Makes room for the price by narrowing the caption. On the 520 by 130 button the price takes
    // 64.5 to 214.5, so `right` is 64.5; the caption starts at -141.7 after the icon. It is
    // therefore centred at -38.6 and 206.2 wide, where ButtonObject had made it 356.2.
    const float right = kButtonSize.x / 2.0f - kButtonSize.y * 0.35f - 150.0f;
    const float left = text.position.x - text.size.x / 2.0f;
    text.position.x = (left + right) / 2.0f;
    text.size.x = right - left;
    PriceTagOn(world, button.Object(), price, right + 75.0f, 150.0f);
    button.Bind(panel, name);
  };
  // The last argument is a key that ends up in the PriceTag component, not the text of a price.
  powerUp("UseHamerPower", "Smash a tile", 130.0f, "hammer", AppConstant::smashValue);
  powerUp("UseSwapPower", "Swap two tiles", -30.0f, "swap", AppConstant::swipeValue);
  // Since it is not named CloseBtn, the back key does not start a new game.
  ButtonObject(world, object, "OnGameRestart", "New game", {0.0f, -280.0f, 0.0f}, kButtonSize, kGreen, "restart")
      .Bind(panel, "OnGameRestart");
  return panel;
}

}  // namespace

// The mode cards come first so that every panel built after them draws over them.
void BuildProgressionPanels(World& world, GameObject& canvas, UiManager& ui) {
  ui.hamerPowerPanel = &BuildModePanel(world, canvas, "HamerPowerPanel", "Tap a tile to smash it", "hammer");
  ui.swapPowerPanel = &BuildModePanel(world, canvas, "SwapPowerPanel", "Tap two tiles to swap them", "swap");
  ui.highestBlockPanel = &BuildHighestBlockPanel(world, canvas);
  ui.doubleItPanel = &BuildDoubleBlockPanel(world, canvas);
  ui.newBlockPanel = &BuildStagePanel<NewBlockPanel>(world, canvas, "NewBlockPanel", "Great Job", "New Block Unlocked");
  ui.newBlockAddedPanel =
      &BuildStagePanel<NewBlockAddedPanel>(world, canvas, "NewBlockAddedPanel", "Great Work", "New Block Added");
  ui.blockEliminatePanel =
      &BuildStagePanel<BlockEliminatePanel>(world, canvas, "BlockEliminatePanel", "Great Work", "Block Eliminated");
  ui.removeTilePanel = &BuildRemoveTilePanel(world, canvas);
  ui.rewardPanel = &BuildRewardPanel(world, canvas);
  ui.gameOverPanel = &BuildGameOverPanel(world, canvas);
}

}  // namespace tarnvelt::scene

// The screens before the board: the loading cover, the main menu, the player profile and
// the menu's small windows (store, daily bonus, rating prompt).
#include "board/grid_holder.hpp"
#include "board/number_names.hpp"
#include "engine/animator.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/scroll_list.hpp"
#include "engine/text.hpp"
#include "engine/text_input.hpp"
#include "engine/world.hpp"
#include "scene/block_colors.hpp"
#include "scene/scene_builders.hpp"
#include "scene/scene_kit.hpp"
#include "screens/daily_bonus_panel.hpp"
#include "screens/in_app_store_panel.hpp"
#include "screens/loading_sprite_panel.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/player_profile_panel.hpp"
#include "screens/profile_button.hpp"
#include "screens/rate_us_panel.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt::scene {

namespace {

using engine::GameObject;
using engine::World;
using Visual = engine::Animator::Visual;

// Short on the desktop: the cover only bridges the first frames.
constexpr float kLoadingSeconds = 0.6f;
constexpr engine::Vec2 kWideButton{560.0f, 140.0f};
constexpr engine::Vec2 kRoundButton{150.0f, 150.0f};
// Together with the pitch this fixes the list's height: 9 rows × 120 = 1080.
constexpr int kProfileRowsShown = 9;
constexpr float kProfileRowPitch = 120.0f;

// The box is 1.8 times as high as the font, so the default 44 gives 79.2 and a 36-point hint 64.8.
// The text is returned so that a caller can override the muted colour, as the gold notices do.
engine::Text& Caption(World& world, GameObject& parent, const char* name, std::string_view text, engine::Vec3 at,
                      float fontSize = 44.0f, float width = 800.0f) {
  engine::Text& line = Label(world, parent, name, at, fontSize, {width, fontSize * 1.8f}, text);
  line.bold = false;
  line.color = kMuted;
  return line;
}

// The empty label leaves the icon as the button's only content. The operation is bound by name, so
// the string has to match one that the target's CallOperation knows; the compiler does not check
// it.
engine::Button& RoundButton(World& world, GameObject& parent, const char* name, engine::Vec3 at, const char* icon,
                            engine::Component& target, const char* operation, engine::Color color = kCard) {
  engine::Button& button = ButtonObject(world, parent, name, "", at, kRoundButton, color, icon);
  button.Bind(target, operation);
  return button;
}

// A close button in the corner of a card of the given size, centred on the card's origin.
engine::Button& CornerClose(World& world, GameObject& panel, engine::Vec2 card, engine::Component& target,
                            const char* operation) {
  // For the 880 × 1000 store card this gives (370, 470). The 100-unit button then ends 20 inside
  // the right edge (420 against 440) and stands 20 above the top edge (520 against 500). The
  // full-screen profile passes a height of 1780 instead of 1920 for this reason: its button tops
  // out at 910, within the page's 960, where 1920 would put it at 980.
  engine::Button& close = ButtonObject(world, panel, "CloseBtn", "", {card.x / 2.0f - 70.0f, card.y / 2.0f - 30.0f, 0.0f},
                                       {100.0f, 100.0f}, kRed, "close");
  close.Bind(target, operation);
  close.backKey = true;
  return close;
}

engine::Animator& MenuAnimator(GameObject& menu) {
  auto& animator = menu.AddComponent<engine::Animator>();
  // The last field ties the operation AnimateClouds to this clip by name, so the menu has to
  // answer to exactly that string. The Clouds clip below has no such operation.
  animator.clips.push_back({"MainMenu", 0.6, Visual::SlideIn, false, "AnimateClouds"});
  animator.clips.push_back({"Clouds", 0.35, Visual::FadeIn, false, ""});
  // Each trigger has the same name as the clip it starts; code that fires one depends on these
  // spellings.
  animator.triggers.push_back({"MainMenu", "MainMenu"});
  animator.triggers.push_back({"Clouds", "Clouds"});
  return animator;
}

MainMenuPanel& BuildMainMenu(World& world, GameObject& canvas) {
  GameObject& object = Child(world, canvas, "MainMenuPanel", {}, {1080.0f, 1920.0f});
  object.AddComponent<engine::Image>().color = kBackground;
  auto& menu = object.AddComponent<MainMenuPanel>();
  menu.animator = &MenuAnimator(object);

  // The header: the player's name with the profile button, the coins at the right.
  engine::Button& profile = ButtonObject(world, object, "PlayerProfileBtn", "", {-430.0f, 840.0f, 0.0f}, {120.0f, 120.0f},
                                         kCard, "profile");
  profile.Bind(menu, "PlayerProfileBtn");
  menu.playerNameText = &Label(world, object, "PlayerNameText", {-170.0f, 840.0f, 0.0f}, 46.0f, {380.0f, 90.0f}, "Player");
  // The box runs from x = -360 to 20 and the profile button ends at -370, so left alignment starts
  // the name 10 units from the button whatever its length.
  menu.playerNameText->alignment = engine::TextAlignment::Left;
  // The bar's own object becomes the parent of the icon and the number, so their positions count
  // from the bar's centre: the icon at -104 lands at 330 - 104 = 226 on the page.
  GameObject& coins = Picture(world, object, "CoinBar", {330.0f, 840.0f, 0.0f}, {300.0f, 92.0f}, kSoft, "", 46.0f).Object();
  Picture(world, coins, "CoinIcon", {-104.0f, 0.0f, 0.0f}, {72.0f, 72.0f}, kWhite, "coin");
  menu.coinText = &Label(world, coins, "CoinText", {30.0f, 0.0f, 0.0f}, 48.0f, {190.0f, 88.0f}, "0");

  Label(world, object, "Title", {0.0f, 560.0f, 0.0f}, 150.0f, {1000.0f, 200.0f}, "Tarnvelt");
  Caption(world, object, "Tagline", "Link equal numbers. Grow them without end.", {0.0f, 430.0f, 0.0f});

  // The highest block reached, in its own colour.
  Caption(world, object, "HighestCaption", "Highest block", {0.0f, 230.0f, 0.0f}, 48.0f);
  // Block returns the number's text and also fills menu.higestBlock through the pointer passed
  // last. The colour below is set through that pointer, so this call has to come first.
  menu.highestBlockValue = &Block(world, object, "HigestBlock", {0.0f, 20.0f, 0.0f}, 300.0f, &menu.higestBlock);
  menu.highestBlockValue->SetText("128");
  // Entry i of the table colours the value 2^i, and 2^7 = 128, so this index and the text above
  // have to change together.
  menu.higestBlock->color = BlockColors()[7];

  engine::Button& play = ButtonObject(world, object, "PlayGame", "Play", {0.0f, -330.0f, 0.0f}, kWideButton, kGreen, "play");
  play.Bind(menu, "PlayGame");
  play.confirmKey = true;

  RoundButton(world, object, "SettingBtnOn", {-250.0f, -600.0f, 0.0f}, "settings", menu, "SettingBtnOn");
  RoundButton(world, object, "InAppStoreBtn", {0.0f, -600.0f, 0.0f}, "store", menu, "InAppStoreBtn");
  RoundButton(world, object, "DailyRewardBtn", {250.0f, -600.0f, 0.0f}, "gift", menu, "DailyRewardBtn");
  // The captions are 240 wide at a spacing of 250, which leaves 10 between neighbours. Their boxes
  // begin at about -688, just below the buttons' lower edge at -675.
  Caption(world, object, "SettingCaption", "Settings", {-250.0f, -720.0f, 0.0f}, 36.0f, 240.0f);
  Caption(world, object, "StoreCaption", "Store", {0.0f, -720.0f, 0.0f}, 36.0f, 240.0f);
  Caption(world, object, "DailyCaption", "Daily bonus", {250.0f, -720.0f, 0.0f}, 36.0f, 240.0f);
  // The menu starts hidden, and BuildLoading later gives this same object to the loading cover as
  // the one that comes next.
  object.SetActive(false);
  return menu;
}

// Unlike the menu and the profile page, the cover is left active, so it is what shows at the
// start. The object passed as next is kept by address and must live as long as the cover needs it.
void BuildLoadingCover(World& world, GameObject& canvas, GameObject& next) {
  GameObject& object = Child(world, canvas, "LoadingSpritePanel", {}, {1080.0f, 1920.0f});
  object.AddComponent<engine::Image>().color = kBackground;
  auto& cover = object.AddComponent<LoadingSpritePanel>();
  Label(world, object, "Title", {0.0f, 160.0f, 0.0f}, 150.0f, {1000.0f, 200.0f}, "Tarnvelt");
  Picture(world, object, "Track", {0.0f, -120.0f, 0.0f}, {640.0f, 36.0f}, kCard, "", 18.0f);
  // The fill has the same centre, size and corner radius as the track, so at a full amount it
  // covers the track exactly. It starts at 0 and grows horizontally; a change to one shape has to
  // be made to both.
  cover.fillImage = &Picture(world, object, "Fill", {0.0f, -120.0f, 0.0f}, {640.0f, 36.0f}, kGold, "", 18.0f);
  cover.fillImage->fillMethod = engine::Image::FillMethod::Horizontal;
  cover.fillImage->fillAmount = 0.0f;
  Caption(world, object, "Loading", "Loading…", {0.0f, -210.0f, 0.0f});
  cover.fillDuration = kLoadingSeconds;
  cover.nextActionObject = &next;
}

// The template row of the profile: a tile-coloured badge with the unit and the count.
ProfileButton& BuildProfileRow(World& world, GameObject& templates) {
  // The row is 120 - 16 = 104 high, which leaves a gap of 16 between rows set one pitch apart.
  GameObject& row = Child(world, templates, "ProfileRow", {}, {760.0f, kProfileRowPitch - 16.0f});
  row.AddComponent<engine::Image>().color = kSoft;
  row.GetComponent<engine::Image>()->cornerRadius = 30.0f;
  auto& button = row.AddComponent<ProfileButton>();
  button.icon = &Picture(world, row, "Icon", {-300.0f, 0.0f, 0.0f}, {130.0f, 84.0f}, kBlue, "", 22.0f);
  // The label is a child of the badge, not of the row, so the empty position centres it on the
  // badge and it follows if the badge moves.
  button.unitValue = &Label(world, button.icon->Object(), "UnitValue", {}, 44.0f, {120.0f, 84.0f});
  Caption(world, row, "Made", "made", {-80.0f, 0.0f, 0.0f}, 40.0f, 200.0f);
  button.counterText = &Label(world, row, "CounterText", {220.0f, 0.0f, 0.0f}, 48.0f, {300.0f, 84.0f}, "0");
  button.counterText->alignment = engine::TextAlignment::Right;
  return button;
}

// Builds the page only. The component that runs it is passed in and sits on another object, so
// hiding the page at the end does not switch that component off. The page's own parts are handed
// over through its playerName, btnParent and profileBtn.
GameObject& BuildProfile(World& world, GameObject& canvas, PlayerProfilePanel& profile) {
  GameObject& object = Child(world, canvas, "PlayerProfile", {}, {1080.0f, 1920.0f});
  object.AddComponent<engine::Image>().color = kBackground;
  Label(world, object, "Title", {0.0f, 820.0f, 0.0f}, 80.0f, {800.0f, 120.0f}, "Your profile");
  CornerClose(world, object, {1080.0f, 1780.0f}, profile, "CloseBtn");

  Caption(world, object, "NameCaption", "Your name (Enter to save)", {0.0f, 680.0f, 0.0f});
  GameObject& field = Picture(world, object, "PlayerName", {0.0f, 580.0f, 0.0f}, {760.0f, 110.0f}, kCard, "", 30.0f).Object();
  auto& input = field.AddComponent<engine::TextInput>();
  input.placeholder = "Tap to type your name";
  input.characterLimit = 20;
  input.textColor = kWhite;
  input.fontSize = 48.0f;
  // The finished edit is reported by operation name to the profile component, so the string below
  // must keep the method's exact spelling.
  input.target = &profile;
  input.endEditOperation = "ChangeAndsaveName";
  profile.playerName = &field;

  Caption(world, object, "CountersCaption", "Tiles you made, by unit", {0.0f, 450.0f, 0.0f});
  // Centred at -150 with a height of 1080, the list runs from 390 down to -690. That fits between
  // the caption above, whose box ends at about 410, and the scroll hint below, whose box starts at
  // about -728. Showing another row would need 120 more and would overlap them.
  GameObject& list = Child(world, object, "Rows", {0.0f, -150.0f, 0.0f},
                           {780.0f, kProfileRowPitch * static_cast<float>(kProfileRowsShown)});
  // The pitch must stay the one used for the row's height, or rows would overlap or drift apart.
  list.AddComponent<engine::ScrollList>().itemPitch = kProfileRowPitch;
  Caption(world, object, "ScrollHint", "Drag or use the wheel to see more", {0.0f, -760.0f, 0.0f}, 36.0f);
  profile.btnParent = &list;
  // Only this parent is switched off; the row below it keeps its own active state. The parent has
  // to stay inactive, or the template itself would appear on the page.
  GameObject& templates = Child(world, object, "Templates");
  templates.SetActive(false);
  profile.profileBtn = &BuildProfileRow(world, templates);
  // A full page fades in as it opens; it closes at once, as a toggle does.
  auto& entry = object.AddComponent<engine::Animator>();
  entry.clips.push_back({"In", 0.25, engine::Animator::Visual::FadeIn, false, ""});
  entry.triggers.push_back({"In", "In"});
  object.SetActive(false);
  return object;
}

// Works for a component type that has an animator member taking the address of PanelAnimator's
// result. The card size given here must also be the one passed to CornerClose, or the close button
// leaves the corner. Callers reach the window's object through the returned panel.
template <class Panel>
Panel& BuildWindow(World& world, GameObject& canvas, const char* name, engine::Vec2 card) {
  GameObject& object = ModalPanelObject(world, canvas, name, card);
  auto& panel = object.AddComponent<Panel>();
  panel.animator = &PanelAnimator(object, {"Panel"}, nullptr);
  return panel;
}

InAppStorePanel& BuildStore(World& world, GameObject& canvas) {
  constexpr engine::Vec2 card{880.0f, 1000.0f};
  auto& store = BuildWindow<InAppStorePanel>(world, canvas, "InAppStorePanel", card);
  GameObject& object = store.Object();
  Picture(world, object, "Icon", {0.0f, 360.0f, 0.0f}, {160.0f, 160.0f}, kWhite, "store");
  Label(world, object, "Title", {0.0f, 220.0f, 0.0f}, 76.0f, {800.0f, 110.0f}, "Store");
  Caption(world, object, "Offer1", "Coin packs and an ad-free game", {0.0f, 90.0f, 0.0f});
  Caption(world, object, "Offer2", "will be offered here.", {0.0f, 20.0f, 0.0f});
  engine::Text& notice = Caption(world, object, "Notice", "Purchases are not available in this edition.", {0.0f, -110.0f, 0.0f});
  notice.color = kGold;
  Caption(world, object, "Earn", "Earn coins by reaching new blocks.", {0.0f, -180.0f, 0.0f});
  engine::Button& ok = ButtonObject(world, object, "CloseShopBtn", "Got it", {0.0f, -340.0f, 0.0f}, kWideButton, kGreen);
  // Got it and the corner button run the same operation; they differ in the keys they take,
  // confirm here and back in the corner.
  ok.Bind(store, "CloseShopBtn");
  ok.confirmKey = true;
  CornerClose(world, object, card, store, "CloseShopBtn");
  return store;
}

DailyBonusPanel& BuildDailyBonus(World& world, GameObject& canvas, MainMenuPanel& menu) {
  constexpr engine::Vec2 card{880.0f, 900.0f};
  auto& bonus = BuildWindow<DailyBonusPanel>(world, canvas, "DailyBonusPanel", card);
  GameObject& object = bonus.Object();
  Picture(world, object, "Icon", {0.0f, 320.0f, 0.0f}, {160.0f, 160.0f}, kWhite, "gift");
  Label(world, object, "Title", {0.0f, 180.0f, 0.0f}, 76.0f, {800.0f, 110.0f}, "Daily bonus");
  Caption(world, object, "Line1", "Come back every day:", {0.0f, 50.0f, 0.0f});
  Caption(world, object, "Line2", "daily rewards are on their way.", {0.0f, -20.0f, 0.0f});
  engine::Text& notice = Caption(world, object, "Notice", "No bonus to collect today.", {0.0f, -130.0f, 0.0f});
  notice.color = kGold;
  engine::Button& ok = ButtonObject(world, object, "DailyRewardBtn", "OK", {0.0f, -290.0f, 0.0f}, kWideButton, kGreen);
  // Both buttons are bound to the menu, not to the bonus panel, and to the same operation as the
  // menu's gift button. That one operation therefore has to deal with the window being open as
  // well as closed.
  ok.Bind(menu, "DailyRewardBtn");
  ok.confirmKey = true;
  CornerClose(world, object, card, menu, "DailyRewardBtn");
  return bonus;
}

RateUsPanel& BuildRateUs(World& world, GameObject& canvas) {
  constexpr engine::Vec2 card{880.0f, 860.0f};
  auto& rate = BuildWindow<RateUsPanel>(world, canvas, "RateUsPanel", card);
  GameObject& object = rate.Object();
  // This name must be defined before this point, for instance by the build, or the file does not
  // compile.
  rate.storePageUrl = TARNVELT_STORE_PAGE_URL;
  Picture(world, object, "Icon", {0.0f, 300.0f, 0.0f}, {160.0f, 160.0f}, kGold, "star");
  Label(world, object, "Title", {0.0f, 160.0f, 0.0f}, 76.0f, {800.0f, 110.0f}, "Enjoying Tarnvelt?");
  Caption(world, object, "Line", "A rating helps other players find it.", {0.0f, 40.0f, 0.0f});
  engine::Button& rateButton = ButtonObject(world, object, "RateUsBtn", "Rate the game", {0.0f, -130.0f, 0.0f}, kWideButton,
                                            kGreen, "star");
  rateButton.Bind(rate, "RateUsBtn");
  rateButton.confirmKey = true;
  engine::Button& later = ButtonObject(world, object, "NoThanksBtn", "No, thanks", {0.0f, -300.0f, 0.0f}, kWideButton, kCard);
  later.Bind(rate, "NoThanksBtn");
  // This window has no corner button, so the refusal takes the back-key role that CornerClose
  // gives its button elsewhere.
  later.backKey = true;
  return rate;
}

}  // namespace

// The order matters in two places: the daily bonus binds its buttons to the menu, and the profile
// page binds to its component, so each of those must exist before it is dereferenced here.
void BuildFrontScreens(World& world, GameObject& canvas, UiManager& ui) {
  ui.mainmenuPanel = &BuildMainMenu(world, canvas);
  // The profile component gets an object of its own, which stays active while the page is hidden.
  ui.playerProfileSc = &Child(world, canvas, "PlayerProfileSc").AddComponent<PlayerProfilePanel>();
  ui.playerProfile = &BuildProfile(world, canvas, *ui.playerProfileSc);
  ui.dailyBonusPanel = &BuildDailyBonus(world, canvas, *ui.mainmenuPanel);
  ui.inAppPanel = &BuildStore(world, canvas);
  ui.rateusPanel = &BuildRateUs(world, canvas);
}

// Call it after BuildFrontScreens, since it dereferences the menu pointer that is set there.
void BuildLoading(World& world, GameObject& canvas, UiManager& ui) {
  BuildLoadingCover(world, canvas, ui.mainmenuPanel->Object());
}

}  // namespace tarnvelt::scene

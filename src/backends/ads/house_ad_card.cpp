#include "backends/ads/house_ad_card.hpp"

#include <array>
#include <string>

#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/input.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "scene/scene_kit.hpp"

namespace backends {

namespace scene = tarnvelt::scene;

namespace {

constexpr std::array<HouseCardContent, 5> kCards = {{
    {"hand", "Chains turn corners", "Diagonal neighbours count in a chain."},
    {"hand", "Equal, then double", "After two equal tiles, each may be equal or double."},
    {"hammer", "The hammer", "Smash one tile that stands in your way."},
    {"swap", "The swap", "Trade two tiles to finish a chain."},
    {"crown", "Your profile", "See how many K, M and B you have made."},
}};

// The strip's height in layout units: the game screen's lowest buttons end 45 above the
// bottom edge.
constexpr float kBannerHeight = 40.0f;

}  // namespace

const HouseCardContent& HouseCardAt(int index) {
  return kCards[static_cast<std::size_t>(index) % kCards.size()];
}

HouseAdCard::HouseAdCard(const HouseAdCard& other)
    : Behaviour(other),
      onReward(other.onReward),
      onClosed(other.onClosed),
      secondsLeft(other.secondsLeft),
      countdownText(other.countdownText),
      closeButton(other.closeButton) {}

HouseAdCard::~HouseAdCard() {
  if (heldPointer_) heldPointer_->LetGo();
}

void HouseAdCard::Awake() {
  heldPointer_ = &GetWorld().Input();
  heldPointer_->Hold();
}

void HouseAdCard::Start() {
  if (secondsLeft > 0) Invoke("Tick", 1.0);
}

bool HouseAdCard::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"Tick", &HouseAdCard::Tick}, {"Close", &HouseAdCard::Close}});
}

void HouseAdCard::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(countdownText);
  map.RemapInPlace(closeButton);
}

void HouseAdCard::Tick() {
  if (--secondsLeft > 0) {
    ShowCountdown();
    Invoke("Tick", 1.0);
    return;
  }
  if (countdownText) countdownText->SetText("Reward earned");
  if (closeButton) closeButton->SetActive(true);
  if (onReward) onReward();
}

void HouseAdCard::ShowCountdown() {
  if (countdownText) countdownText->SetText("Reward in " + std::to_string(secondsLeft) + " s");
}

void HouseAdCard::Close() {
  GetWorld().Destroy(Object());
  if (onClosed) onClosed();
}

HouseAdCard& BuildHouseAdCard(engine::World& world, const HouseCardContent& content, int rewardSeconds) {
  engine::GameObject& root = world.CreateObject("HouseAdCard");
  root.size = {1080.0f, 1920.0f};
  // Opaque, so it covers the game and takes every press.
  root.AddComponent<engine::Image>().color = scene::kBackground;
  scene::Picture(world, root, "Card", {0.0f, 0.0f, 0.0f}, {900.0f, 1100.0f}, scene::kCard, "", 56.0f);
  scene::Label(world, root, "Badge", {-300.0f, 480.0f, 0.0f}, 34.0f, {240.0f, 60.0f}, "House ad").color = scene::kMuted;
  scene::Picture(world, root, "Icon", {0.0f, 200.0f, 0.0f}, {260.0f, 260.0f}, scene::kWhite, content.icon);
  scene::Label(world, root, "Title", {0.0f, -20.0f, 0.0f}, 72.0f, {820.0f, 110.0f}, content.title);
  scene::Label(world, root, "Line", {0.0f, -130.0f, 0.0f}, 40.0f, {820.0f, 80.0f}, content.line).color = scene::kMuted;
  auto& card = root.AddComponent<HouseAdCard>();
  engine::Button& close =
      scene::ButtonObject(world, root, "CloseBtn", "", {380.0f, 480.0f, 0.0f}, {100.0f, 100.0f}, scene::kRed, "close");
  close.Bind(card, "Close");
  card.closeButton = &close.Object();
  card.secondsLeft = rewardSeconds;
  if (rewardSeconds > 0) {
    card.countdownText = &scene::Label(world, root, "Countdown", {0.0f, -340.0f, 0.0f}, 56.0f, {700.0f, 90.0f});
    card.countdownText->color = scene::kGold;
    card.ShowCountdown();
    close.Object().SetActive(false);
  }
  return card;
}

engine::GameObject& BuildHouseBanner(engine::World& world, const HouseCardContent& content) {
  engine::GameObject& strip = world.CreateObject("HouseBanner");
  strip.size = {1080.0f, kBannerHeight};
  const engine::Vec3 place{0.0f, -(1920.0f - kBannerHeight) / 2.0f, 0.0f};
  // It spends its first frame a screen below its place, out of sight, and moves into place in
  // the next: a window's renderer has a label it is given out of sight rendered on a thread of
  // its own, so the line is ready when it shows instead of holding up the frame that shows it.
  strip.position = {place.x, place.y - 1920.0f, place.z};
  world.Post([moved = strip.weak_from_this(), place] {
    if (const std::shared_ptr<engine::GameObject> banner = moved.lock()) banner->position = place;
  });
  strip.AddComponent<engine::Image>().color = scene::kTray;
  scene::Label(world, strip, "Line", {}, 26.0f, {1040.0f, kBannerHeight}, std::string("Tip: ") + content.line).color =
      scene::kMuted;
  return strip;
}

}  // namespace backends

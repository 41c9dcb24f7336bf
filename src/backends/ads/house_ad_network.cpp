/*
 * Answers ad requests from the game itself. A request decides at once whether it is filled, then
 * waits in the world's queue until the load latency has passed and calls its handler from there.
 * Full-screen ads build their card only when shown, while a banner builds its strip as soon as its
 * load is answered. Both draw on one card counter and read the public settings live. Ads, banners
 * and queued work refer to the network and world directly, so those two must outlive them.
 */
#include "backends/ads/house_ad_network.hpp"

#include <random>
#include <utility>

#include "backends/ads/house_ad_card.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"

namespace backends {

using ads::AdFormat;

namespace {

constexpr const char* kNoFill = "No fill";
constexpr const char* kLoadFailure = "The house network is switched to fail every load.";
constexpr const char* kShowFailure = "The house network is switched to fail every show.";

std::string Response(int card) { return "house card " + std::to_string(card); }

class HouseAd : public ads::FullScreenAd {
 public:
  HouseAd(engine::World& world, HouseAdNetwork& network, AdFormat format, int card)
      : world_(world), network_(network), format_(format), card_(card) {}

  AdFormat Format() const override { return format_; }
  // An ad is good for one Show call, whether or not that call opened a card.
  bool CanShowAd() const override { return !destroyed_ && !shown_; }
  std::string ResponseInfo() const override { return Response(card_); }
  void SetEvents(ads::FullScreenEvents events) override { events_ = std::move(events); }
  // Only blocks a later Show; a card that is already up is left alone.
  void Destroy() override { destroyed_ = true; }

  void Show(std::function<void(const ads::Reward&)> onReward) override {
    // Read before shown_ is set, since CanShowAd would be false afterwards.
    const bool ready = CanShowAd();
    shown_ = true;
    if (!ready || network_.settings.failure == HouseAdSettings::Failure::Show) {
      if (events_.failedToOpen) events_.failedToOpen({ready ? kShowFailure : "The card was already shown."});
      return;
    }
    const bool rewarded = format_ == AdFormat::Rewarded;
    HouseAdCard& card = BuildHouseAdCard(world_, HouseCardAt(card_), rewarded ? network_.settings.rewardSeconds : 0);
    // The handler is copied into the card here, so SetEvents has to come before Show for closing
    // to be reported.
    card.onClosed = events_.closed;
    if (rewarded && onReward) card.onReward = [onReward] { onReward({"power-up", 1.0}); };
    if (events_.opened) events_.opened();
    if (events_.impression) events_.impression();
  }

 private:
  engine::World& world_;
  HouseAdNetwork& network_;
  AdFormat format_;
  int card_;
  bool destroyed_ = false;
  bool shown_ = false;
  ads::FullScreenEvents events_;
};

class HouseBanner : public ads::BannerView, public std::enable_shared_from_this<HouseBanner> {
 public:
  HouseBanner(engine::World& world, HouseAdNetwork& network) : world_(world), network_(network) {}

  void LoadAd(const ads::AdRequest&) override {
    // The queued answer holds the banner weakly, so a waiting load doesn't keep a dropped banner
    // alive. This needs the banner to be owned by a shared_ptr, as CreateBanner arranges.
    std::weak_ptr<HouseBanner> self = weak_from_this();
    const bool fills = network_.Fills();
    network_.At(network_.LoadDue(), [self, fills] {
      if (std::shared_ptr<HouseBanner> banner = self.lock()) banner->Answer(fills);
    });
  }
  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }
  void Destroy() override {
    destroyed_ = true;
    if (engine::GameObject* strip = Strip()) world_.Destroy(*strip);
    strip_.reset();
  }
  std::string ResponseInfo() const override { return card_ < 0 ? std::string() : Response(card_); }
  void SetEvents(ads::BannerEvents events) override { events_ = std::move(events); }

 private:
  // The strip belongs to the world and may go at any time, so it counts as absent once expired or
  // marked destroyed. The returned pointer owns nothing: use it at once and don't store it.
  engine::GameObject* Strip() const {
    std::shared_ptr<engine::GameObject> strip = strip_.lock();
    return strip && !strip->Destroyed() ? strip.get() : nullptr;
  }
  void SetVisible(bool visible) {
    // Remembered even without a strip, so a Hide during a load still applies to the strip built by
    // Answer.
    hidden_ = !visible;
    if (engine::GameObject* strip = Strip()) strip->SetActive(visible);
  }
  void Answer(bool fills) {
    // Destroy may have been called while the load waited; building a strip now would leave one
    // nobody removes.
    if (destroyed_) return;
    // A failed load leaves the earlier strip and card in place.
    if (!fills) {
      if (events_.failedToLoad) events_.failedToLoad({network_.settings.failure == HouseAdSettings::Failure::Load ? kLoadFailure : kNoFill});
      return;
    }
    // A new ad replaces the strip's line; a loaded banner shows unless it was hidden.
    card_ = network_.NextCard();
    if (engine::GameObject* old = Strip()) world_.Destroy(*old);
    engine::GameObject& strip = BuildHouseBanner(world_, HouseCardAt(card_));
    strip.SetActive(!hidden_);
    strip_ = strip.weak_from_this();
    if (events_.loaded) events_.loaded();
    if (events_.impression) events_.impression();
  }

  engine::World& world_;
  HouseAdNetwork& network_;
  std::weak_ptr<engine::GameObject> strip_;
  // -1 until the first filled load, which makes ResponseInfo empty.
  int card_ = -1;
  bool hidden_ = false;
  bool destroyed_ = false;
  ads::BannerEvents events_;
};

}  // namespace

HouseAdNetwork::HouseAdNetwork(engine::World& world, HouseAdSettings settings)
    : settings(settings), world_(world), random_(std::random_device{}()) {}

void HouseAdNetwork::Initialize(std::function<void(const std::string& status)> done) {
  if (done) done("house");
}

std::shared_ptr<ads::BannerView> HouseAdNetwork::CreateBanner(const std::string&) {
  return std::make_shared<HouseBanner>(world_, *this);
}

void HouseAdNetwork::Load(AdFormat format, const std::string&, const ads::AdRequest&, ads::LoadHandler done) {
  const bool fills = Fills();
  std::optional<ads::AdError> error;
  if (!fills) error = ads::AdError{settings.failure == HouseAdSettings::Failure::Load ? kLoadFailure : kNoFill};
  // An unfilled load takes no card, so the turn order skips nothing.
  const int card = fills ? NextCard() : -1;
  At(LoadDue(), [this, format, card, error, done = std::move(done)] {
    if (!done) return;
    if (error) done(nullptr, error);
    else done(std::make_shared<HouseAd>(world_, *this, format, card), std::nullopt);
  });
}

// Work that is not yet due posts itself again each time the queue runs it, so even work already
// due waits for the queue and never runs inside the caller.
void HouseAdNetwork::At(engine::Ticks due, std::function<void()> work) {
  world_.Post([this, due, work = std::move(work)]() mutable {
    if (world_.Now() >= due) work();
    else At(due, std::move(work));
  });
}

engine::Ticks HouseAdNetwork::LoadDue() const { return world_.Now() + engine::ToTicks(settings.loadLatency); }

bool HouseAdNetwork::Fills() {
  if (settings.failure == HouseAdSettings::Failure::Load) return false;
  // With a fill rate of 0.25, a draw of 0.2 fills and a draw of 0.3 does not.
  return random_.Value() < settings.fillRate;
}

// Returns 0, 1, 2 and so on, shared by banners and full-screen ads, with no wrapping here.
int HouseAdNetwork::NextCard() { return served_++; }

}  // namespace backends

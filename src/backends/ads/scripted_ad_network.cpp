/*
 * Keeps every request of the game in one shared State and lets the caller settle each by hand.
 * Load and LoadAd queue a pending entry; Fill or FailLoad takes the oldest one of that format and
 * calls its handler. A successful Show records the ad as showing, which directs later rewards,
 * payments and clicks to it until Close. The mutex guards State and is released before handlers
 * run, so a handler may call back into the network without deadlock.
 */
#include "backends/ads/scripted_ad_network.hpp"

#include <utility>

namespace backends {

using ads::AdFormat;

namespace {

class ScriptedBanner;
class ScriptedAd;

// One waiting request. A full-screen load is answered through done, a banner load through the
// events of the banner that asked; the other field stays empty.
struct PendingLoad {
  AdFormat format;
  std::string unitId;
  ads::LoadHandler done;              // full-screen formats
  std::weak_ptr<ScriptedBanner> banner;  // the banner
};

}  // namespace

struct ScriptedAdNetwork::State {
  std::mutex mutex;
  std::string initializationStatus = "scripted";
  std::deque<PendingLoad> pending;
  std::optional<std::string> failNextShow;
  // Owns the ad while it is on screen, so it survives the game dropping its own pointer. Close
  // clears it; the ad's Destroy does not.
  std::shared_ptr<ScriptedAd> showing;
  // The banner created last, held weakly because the game owns it.
  std::weak_ptr<ScriptedBanner> banner;
  std::vector<std::string> journal;

  // Takes the mutex itself, and std::mutex is not recursive, so callers must write their note
  // before locking.
  void Note(std::string entry) {
    std::lock_guard lock(mutex);
    journal.push_back(std::move(entry));
  }
};

namespace {

using State = ScriptedAdNetwork::State;

class ScriptedAd : public ads::FullScreenAd, public std::enable_shared_from_this<ScriptedAd> {
 public:
  ScriptedAd(std::weak_ptr<State> state, AdFormat format, std::string response)
      : state_(std::move(state)), format_(format), response_(std::move(response)) {}

  AdFormat Format() const override { return format_; }
  bool CanShowAd() const override { return !destroyed_ && !shown_; }
  std::string ResponseInfo() const override { return response_; }
  void SetEvents(ads::FullScreenEvents events) override { events_ = std::move(events); }
  void Destroy() override {
    destroyed_ = true;
    if (auto state = state_.lock()) state->Note("destroy " + std::string(FormatName(format_)));
  }

  void Show(std::function<void(const ads::Reward&)> onReward) override {
    std::shared_ptr<State> state = state_.lock();
    // Once the network is gone, Show does nothing and fires no event.
    if (!state) return;
    state->Note("show " + std::string(FormatName(format_)));
    std::optional<std::string> failure;
    {
      std::lock_guard lock(state->mutex);
      if (!CanShowAd()) failure = "The ad is not ready.";
      else if (state->failNextShow) failure = std::exchange(state->failNextShow, std::nullopt);
      else state->showing = shared_from_this();
      // A failed show uses the ad up as well.
      shown_ = true;
    }
    onReward_ = std::move(onReward);
    if (failure) {
      if (events_.failedToOpen) events_.failedToOpen({*failure});
    } else if (events_.opened) {
      events_.opened();
    }
  }

  const ads::FullScreenEvents& Events() const { return events_; }
  void EarnReward(const ads::Reward& reward) const {
    if (onReward_) onReward_(reward);
  }

 private:
  // Weak, since State owns the showing ad: a strong pointer back would form a cycle and keep both
  // alive.
  std::weak_ptr<State> state_;
  AdFormat format_;
  std::string response_;
  bool destroyed_ = false;
  bool shown_ = false;
  ads::FullScreenEvents events_;
  std::function<void(const ads::Reward&)> onReward_;
};

class ScriptedBanner : public ads::BannerView, public std::enable_shared_from_this<ScriptedBanner> {
 public:
  explicit ScriptedBanner(std::weak_ptr<State> state) : state_(std::move(state)) {}

  void LoadAd(const ads::AdRequest&) override {
    std::shared_ptr<State> state = state_.lock();
    if (!state) return;
    state->Note("load banner");
    std::lock_guard lock(state->mutex);
    // The entry carries no unit id or load handler, and its weak pointer lets the banner go while
    // the load waits.
    state->pending.push_back({AdFormat::Banner, "", {}, weak_from_this()});
  }
  void Show() override { Note("show banner"); }
  void Hide() override { Note("hide banner"); }
  void Destroy() override { Note("destroy banner"); }
  std::string ResponseInfo() const override { return response; }
  void SetEvents(ads::BannerEvents events) override { this->events = std::move(events); }

  std::string response;
  ads::BannerEvents events;

 private:
  void Note(std::string entry) {
    if (auto state = state_.lock()) state->Note(std::move(entry));
  }
  std::weak_ptr<State> state_;
};

// New loads go to the back, so the first match is the oldest. With rewarded, banner, rewarded
// waiting, asking for rewarded takes the first entry and leaves banner, rewarded.
std::optional<PendingLoad> TakeOldest(State& state, AdFormat format) {
  std::lock_guard lock(state.mutex);
  for (auto it = state.pending.begin(); it != state.pending.end(); ++it) {
    if (it->format != format) continue;
    // Moved out before the erase, which destroys the element and invalidates the iterator.
    PendingLoad load = std::move(*it);
    state.pending.erase(it);
    return load;
  }
  return std::nullopt;
}

// Returns a shared copy, so the ad outlives a handler that closes it.
std::shared_ptr<ScriptedAd> ShowingAd(State& state) {
  std::lock_guard lock(state.mutex);
  return state.showing;
}

// Fires an event of the full-screen ad on screen, or else of the banner.
template <class OnAd, class OnBanner>
bool OnScreen(State& state, OnAd onAd, OnBanner onBanner) {
  // True means there was an ad or banner to address, even if it has no handler set for the event.
  if (std::shared_ptr<ScriptedAd> ad = ShowingAd(state)) {
    onAd(ad->Events());
    return true;
  }
  std::shared_ptr<ScriptedBanner> banner;
  {
    std::lock_guard lock(state.mutex);
    banner = state.banner.lock();
  }
  if (!banner) return false;
  onBanner(banner->events);
  return true;
}

}  // namespace

std::string_view FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app-open";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// Searches through FormatName, so both directions share one spelling. The match is exact:
// "app-open" is found, "App-Open" is not.
std::optional<AdFormat> FormatFromName(std::string_view name) {
  for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    if (FormatName(format) == name) return format;
  }
  return std::nullopt;
}

ScriptedAdNetwork::ScriptedAdNetwork() : state_(std::make_shared<State>()) {}

ScriptedAdNetwork::~ScriptedAdNetwork() = default;

void ScriptedAdNetwork::Initialize(std::function<void(const std::string& status)> done) {
  state_->Note("initialize");
  std::string status;
  {
    std::lock_guard lock(state_->mutex);
    status = state_->initializationStatus;
  }
  if (done) done(status);
}

std::shared_ptr<ads::BannerView> ScriptedAdNetwork::CreateBanner(const std::string& unitId) {
  state_->Note("create banner " + unitId);
  auto banner = std::make_shared<ScriptedBanner>(state_);
  std::lock_guard lock(state_->mutex);
  // A later banner takes over as the target of payments, impressions and clicks, but loads already
  // queued still answer the banner that made them.
  state_->banner = banner;
  return banner;
}

void ScriptedAdNetwork::Load(AdFormat format, const std::string& unitId, const ads::AdRequest&, ads::LoadHandler done) {
  state_->Note("load " + std::string(FormatName(format)) + " " + unitId);
  std::lock_guard lock(state_->mutex);
  state_->pending.push_back({format, unitId, std::move(done), {}});
}

void ScriptedAdNetwork::SetInitializationStatus(std::string status) {
  std::lock_guard lock(state_->mutex);
  state_->initializationStatus = std::move(status);
}

bool ScriptedAdNetwork::Fill(AdFormat format, std::string response) {
  std::optional<PendingLoad> load = TakeOldest(*state_, format);
  if (!load) return false;
  if (format == AdFormat::Banner) {
    std::shared_ptr<ScriptedBanner> banner = load->banner.lock();
    // The load has been taken from the queue even though its banner no longer exists to receive
    // it.
    if (!banner) return false;
    // Set before the event, so a loaded handler can already read it through ResponseInfo.
    banner->response = std::move(response);
    if (banner->events.loaded) banner->events.loaded();
    return true;
  }
  if (load->done) load->done(std::make_shared<ScriptedAd>(state_, format, std::move(response)), std::nullopt);
  return true;
}

bool ScriptedAdNetwork::FailLoad(AdFormat format, std::string error) {
  std::optional<PendingLoad> load = TakeOldest(*state_, format);
  if (!load) return false;
  if (format == AdFormat::Banner) {
    std::shared_ptr<ScriptedBanner> banner = load->banner.lock();
    if (banner && banner->events.failedToLoad) banner->events.failedToLoad({std::move(error)});
    // Reports whether the banner still existed, not whether it had a handler.
    return banner != nullptr;
  }
  if (load->done) load->done(nullptr, ads::AdError{std::move(error)});
  return true;
}

void ScriptedAdNetwork::FailNextShow(std::string error) {
  std::lock_guard lock(state_->mutex);
  // A second call before any show replaces the first error.
  state_->failNextShow = std::move(error);
}

bool ScriptedAdNetwork::Close() {
  std::shared_ptr<ScriptedAd> ad;
  {
    std::lock_guard lock(state_->mutex);
    // Cleared before the closed event, so the handler sees nothing showing and may show another
    // ad, which then stays recorded. The local pointer keeps the closed ad alive meanwhile.
    ad = std::exchange(state_->showing, nullptr);
  }
  if (!ad) return false;
  if (ad->Events().closed) ad->Events().closed();
  return true;
}

bool ScriptedAdNetwork::Reward(double amount, std::string type) {
  std::shared_ptr<ScriptedAd> ad = ShowingAd(*state_);
  // Reward does not close the ad, so it can be called again until Close.
  if (!ad || ad->Format() != AdFormat::Rewarded) return false;
  ad->EarnReward({std::move(type), amount});
  return true;
}

bool ScriptedAdNetwork::Paid(std::int64_t value, std::string currencyCode) {
  ads::AdValue paid{value, std::move(currencyCode)};
  // OnScreen calls the lambda before it returns, so capturing the local value by reference holds.
  return OnScreen(
      *state_, [&](const ads::FullScreenEvents& events) { if (events.paid) events.paid(paid); },
      [&](const ads::BannerEvents& events) { if (events.paid) events.paid(paid); });
}

bool ScriptedAdNetwork::Impression() {
  return OnScreen(
      *state_, [](const ads::FullScreenEvents& events) { if (events.impression) events.impression(); },
      [](const ads::BannerEvents& events) { if (events.impression) events.impression(); });
}

bool ScriptedAdNetwork::Click() {
  return OnScreen(
      *state_, [](const ads::FullScreenEvents& events) { if (events.clicked) events.clicked(); },
      [](const ads::BannerEvents& events) { if (events.clicked) events.clicked(); });
}

int ScriptedAdNetwork::PendingLoads(AdFormat format) const {
  std::lock_guard lock(state_->mutex);
  int count = 0;
  for (const PendingLoad& load : state_->pending) count += load.format == format ? 1 : 0;
  return count;
}

std::optional<AdFormat> ScriptedAdNetwork::Showing() const {
  std::lock_guard lock(state_->mutex);
  if (!state_->showing) return std::nullopt;
  return state_->showing->Format();
}

std::vector<std::string> ScriptedAdNetwork::TakeJournal() {
  std::lock_guard lock(state_->mutex);
  // Hands the entries over and leaves an empty journal under one lock, so an entry noted from
  // another thread lands in this batch or the next, not in both.
  return std::exchange(state_->journal, {});
}

}  // namespace backends

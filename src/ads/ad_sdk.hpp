#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The advertising SDK the game talks to: our own small interface, with a house network and
// a scripted one behind it. Every handler may be called on any thread; the ad controller
// brings them onto the main thread itself.
namespace ads {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// A default request: the game sets nothing on it.
struct AdRequest {};

struct AdError {
  std::string message;
};

// A paid event: the value in millionths of the currency unit, and the currency code.
struct AdValue {
  std::int64_t value = 0;
  std::string currencyCode;
};

struct Reward {
  std::string type;
  double amount = 0.0;
};

// Events of an interstitial, rewarded or app-open ad.
struct FullScreenEvents {
  std::function<void(const AdValue&)> paid;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const AdError&)> failedToOpen;
};

struct BannerEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failedToLoad;
  std::function<void(const AdValue&)> paid;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> opened;
  std::function<void()> closed;
};

// A loaded interstitial, rewarded or app-open ad. Events are set on the main thread right
// after the load, before anything can fire them.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual AdFormat Format() const = 0;
  virtual bool CanShowAd() const = 0;
  // `onReward` is called only by a rewarded ad, when the player has earned its reward.
  virtual void Show(std::function<void(const Reward&)> onReward) = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
  virtual void SetEvents(FullScreenEvents events) = 0;
};

// A strip the width of the screen, at the bottom, sized for the current orientation.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
  virtual void SetEvents(BannerEvents events) = 0;
};

using LoadHandler = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  // `done` receives the initialisation status; an empty status means failure.
  virtual void Initialize(std::function<void(const std::string& status)> done) = 0;
  // A full-width adaptive banner anchored at the bottom of the screen.
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId) = 0;
  // Interstitial, rewarded or app-open; `done` gets the ad, or none and an error.
  virtual void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadHandler done) = 0;
};

}  // namespace ads

#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_sdk.hpp"

namespace backends {

// An ad network whose every outcome is decided by its caller (a test or the automation
// driver): loads wait until filled or failed, a shown ad stays on screen until closed, and
// rewards, payments, impressions and clicks happen when asked for. Handlers run on the
// caller's thread, inside the call that decides them. It keeps a journal of what the game
// asked of it.
class ScriptedAdNetwork : public ads::AdSdk {
 public:
  ScriptedAdNetwork();
  ~ScriptedAdNetwork() override;

  void Initialize(std::function<void(const std::string& status)> done) override;
  std::shared_ptr<ads::BannerView> CreateBanner(const std::string& unitId) override;
  void Load(ads::AdFormat format, const std::string& unitId, const ads::AdRequest& request, ads::LoadHandler done) override;

  // The status the next initialisations report; empty means failure.
  void SetInitializationStatus(std::string status);
  // Completes the oldest waiting load of a format (the banner's too). False when none waits.
  bool Fill(ads::AdFormat format, std::string response = "scripted");
  bool FailLoad(ads::AdFormat format, std::string error);
  // The next show fails to open with this error instead of opening.
  void FailNextShow(std::string error);
  // The full-screen ad on screen: the player closes it, earns its reward.
  bool Close();
  bool Reward(double amount, std::string type = "coins");
  // A payment, impression or click of the full-screen ad on screen, else of the banner.
  bool Paid(std::int64_t value, std::string currencyCode);
  bool Impression();
  bool Click();

  int PendingLoads(ads::AdFormat format) const;
  // The full-screen ad on screen, if any.
  std::optional<ads::AdFormat> Showing() const;
  // What the game asked since the last call: "initialize", "load interstitial UNIT",
  // "show rewarded", "destroy app-open", "create banner UNIT", "load banner", ...
  std::vector<std::string> TakeJournal();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// "banner", "interstitial", "rewarded", "app-open".
std::string_view FormatName(ads::AdFormat format);
std::optional<ads::AdFormat> FormatFromName(std::string_view name);

}  // namespace backends

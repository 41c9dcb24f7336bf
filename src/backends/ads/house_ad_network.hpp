#pragma once

#include <memory>
#include <string>

#include "ads/ad_sdk.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"

namespace engine {
class World;
}

namespace backends {

// How the house network behaves; the driver and tests change it while the game runs.
struct HouseAdSettings {
  enum class Failure { None, Load, Show };
  // Share of loads that are filled, 0 to 1; the rest fail with "No fill".
  double fillRate = 1.0;
  // Game seconds from a load request to its answer.
  double loadLatency = 0.5;
  Failure failure = Failure::None;
  // How long a rewarded card counts down before its reward and its close button.
  int rewardSeconds = 5;
};

// The desktop's ad network: needs no network access and serves our own cards (tips for
// playing, reminders of the hammer, the swap and the profile), drawn by the game's renderer
// as objects of the world above everything else, and a thin strip at the bottom of the
// screen as its banner. Every unit id is accepted. It runs on the main thread; its answers
// come through the world's queue.
class HouseAdNetwork : public ads::AdSdk {
 public:
  explicit HouseAdNetwork(engine::World& world, HouseAdSettings settings = {});

  void Initialize(std::function<void(const std::string& status)> done) override;
  std::shared_ptr<ads::BannerView> CreateBanner(const std::string& unitId) override;
  void Load(ads::AdFormat format, const std::string& unitId, const ads::AdRequest& request, ads::LoadHandler done) override;

  HouseAdSettings settings;

  // Runs `work` at the start of the first frame at or after `due`.
  void At(engine::Ticks due, std::function<void()> work);
  engine::Ticks LoadDue() const;
  // Whether a load is filled, by the fill rate; no fill under a load failure.
  bool Fills();
  // The next card or banner line, in turn.
  int NextCard();

 private:
  engine::World& world_;
  engine::Random random_;
  int served_ = 0;
};

}  // namespace backends

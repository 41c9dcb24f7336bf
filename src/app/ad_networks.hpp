#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "backends/ads/house_ad_network.hpp"
#include "backends/ads/scripted_ad_network.hpp"

namespace engine {
class World;
}

namespace tarnvelt {

// Which ad network the game talks to: the scripted one (tests and the driver decide every
// outcome), the house network (our own cards, the desktop's), or none at all.
enum class AdNetworkChoice { Scripted, House, Off };

// "scripted", "house", "off", as the command line and recordings name them.
const char* AdNetworkName(AdNetworkChoice choice);
std::optional<AdNetworkChoice> AdNetworkNamed(std::string_view name);

// The ad networks of one run; they outlive the world the game runs in.
class AdNetworks {
 public:
  // The chosen network, made for `world`; null for none.
  ads::AdSdk* Choose(AdNetworkChoice choice, engine::World& world);
  AdNetworkChoice Chosen() const { return chosen_; }

  backends::ScriptedAdNetwork& Scripted() { return scripted_; }
  // Null unless the house network was chosen.
  backends::HouseAdNetwork* House() { return house_.get(); }

 private:
  AdNetworkChoice chosen_ = AdNetworkChoice::Off;
  backends::ScriptedAdNetwork scripted_;
  std::unique_ptr<backends::HouseAdNetwork> house_;
};

}  // namespace tarnvelt

#include "app/ad_networks.hpp"

namespace tarnvelt {

ads::AdSdk* AdNetworks::Choose(AdNetworkChoice choice, engine::World& world) {
  chosen_ = choice;
  switch (choice) {
    case AdNetworkChoice::Scripted: return &scripted_;
    case AdNetworkChoice::House:
      house_ = std::make_unique<backends::HouseAdNetwork>(world);
      return house_.get();
    case AdNetworkChoice::Off: return nullptr;
  }
  return nullptr;
}

}  // namespace tarnvelt

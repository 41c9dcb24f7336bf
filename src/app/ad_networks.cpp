/*
 * Maps network choices to their names and back, and hands out the network object a session talks
 * to, which stays owned here.
 */
#include "app/ad_networks.hpp"

namespace tarnvelt {

const char* AdNetworkName(AdNetworkChoice choice) {
  switch (choice) {
    case AdNetworkChoice::Scripted: return "scripted";
    case AdNetworkChoice::House: return "house";
    case AdNetworkChoice::Off: return "off";
  }
  return "";
}

std::optional<AdNetworkChoice> AdNetworkNamed(std::string_view name) {
  for (AdNetworkChoice choice : {AdNetworkChoice::Scripted, AdNetworkChoice::House, AdNetworkChoice::Off}) {
    if (name == AdNetworkName(choice)) return choice;
  }
  return std::nullopt;
}

ads::AdSdk* AdNetworks::Choose(AdNetworkChoice choice, engine::World& world) {
  chosen_ = choice;
  switch (choice) {
    case AdNetworkChoice::Scripted: return &scripted_;
    case AdNetworkChoice::House:
      // Choosing the house network again destroys the previous one, so a pointer from an earlier
      // choice must not be kept.
      house_ = std::make_unique<backends::HouseAdNetwork>(world);
      return house_.get();
    case AdNetworkChoice::Off: return nullptr;
  }
  return nullptr;
}

}  // namespace tarnvelt

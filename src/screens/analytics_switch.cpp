/*
 * Ties the icon switch to the analytics client's collection flag; without a client it reads as off
 * and a press changes nothing.
 */
#include "screens/analytics_switch.hpp"

#include "ads/analytics_client.hpp"

namespace tarnvelt {

bool AnalyticsSwitch::IsOn() const { return client && client->CollectionEnabled(); }

void AnalyticsSwitch::Flip() {
  if (client) client->SetCollectionEnabled(!client->CollectionEnabled());
}

bool AnalyticsSwitch::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"AnalyticsBtn", &AnalyticsSwitch::AnalyticsBtn}});
}

}  // namespace tarnvelt

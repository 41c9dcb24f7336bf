#include "screens/analytics_switch.hpp"

#include "ads/analytics_client.hpp"
#include "engine/game_object.hpp"

namespace tarnvelt {

void AnalyticsSwitch::OnEnable() { ShowChoice(); }

void AnalyticsSwitch::AnalyticsBtn() {
  if (!client) return;
  client->SetCollectionEnabled(!client->CollectionEnabled());
  ShowChoice();
}

void AnalyticsSwitch::ShowChoice() {
  const bool on = client && client->CollectionEnabled();
  if (analyticsOn) analyticsOn->SetActive(on);
  if (analyticsOf) analyticsOf->SetActive(!on);
}

bool AnalyticsSwitch::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name, {{"AnalyticsBtn", &AnalyticsSwitch::AnalyticsBtn}});
}

void AnalyticsSwitch::RemapReferences(const engine::CloneMap& map) {
  map.RemapInPlace(analyticsOn);
  map.RemapInPlace(analyticsOf);
}

}  // namespace tarnvelt

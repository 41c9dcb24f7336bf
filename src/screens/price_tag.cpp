/*
 * Writes the number stored under key into a button's text; the string comparison in UpdateHasWork
 * tells whether a rewrite is due.
 */
#include "screens/price_tag.hpp"

#include "board/stored_numbers.hpp"
#include "engine/game_object.hpp"
#include "engine/preference_store.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

void PriceTag::Update() {
  if (text) text->SetText(std::to_string(ReadStored(GetWorld().Prefs(), key, kPriceRange)));
}

bool PriceTag::UpdateHasWork() const {
  return text && text->GetText() != std::to_string(GetWorld().Prefs().GetInt(key));
}

}  // namespace tarnvelt

/*
 * Offers a hammer or swap for coins or for a rewarded ad. One of the two Change methods must run
 * first: it prepares the texts, the coin button's action and the kind that WatchAd later passes
 * on. Paying with coins arms the power-up on the grid, while the ad path hands over to the ads
 * manager; both then close the panel.
 */
#include "progression/reward_panel.hpp"

#include "ads/ads_manager.hpp"
#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "board/stored_numbers.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/preference_store.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"

namespace tarnvelt {

namespace {
void ShowAll(const std::vector<engine::GameObject*>& objects, bool shown) {
  for (engine::GameObject* object : objects) {
    if (object) object->SetActive(shown);
  }
}

void ShowText(engine::Text* text, bool shown) {
  if (text) text->Object().SetActive(shown);
}
}  // namespace

RewardPanel::RewardPanel() {
  lockFlag = &AppConstant::isUiActive;
  entryTrigger = "Show";
  exitTrigger = "Close";
}

bool RewardPanel::CallOperation(std::string_view name) {
  // CloseDelay and TextDelayOf are started by name from this class, so their strings here must
  // match the ones used there.
  return engine::CallNamed(*this, name,
                           {{"ChangeToSmashBlock", &RewardPanel::ChangeToSmashBlock},
                            {"ChangeToSwipeBlock", &RewardPanel::ChangeToSwipeBlock},
                            {"WatchAd", &RewardPanel::WatchAd},
                            {"UseSmashPowerWithCoin", &RewardPanel::UseSmashPowerWithCoin},
                            {"UseSwipePowerWithCoin", &RewardPanel::UseSwipePowerWithCoin},
                            {"CloseBtn", &RewardPanel::CloseBtn},
                            {"CloseDelay", &RewardPanel::CloseDelay},
                            {"TextDelayOf", &RewardPanel::TextDelayOf},
                            {"AnimateButton", &RewardPanel::AnimateButton},
                            {"UpdatePowerValue", &RewardPanel::UpdatePowerValue}});
}


void RewardPanel::ChangeToSmashBlock() {
  // The last argument is kept in adValue and tells the ads manager which reward is meant: 2 for
  // smash, 1 for swipe.
  Prepare(AppConstant::smashValue, smashBaner, "Watch Ad to Smash Block", &RewardPanel::UseSmashPowerWithCoin, 2);
}

void RewardPanel::ChangeToSwipeBlock() {
  Prepare(AppConstant::swipeValue, swipeBaner, "Watch Ad to Swipe Block", &RewardPanel::UseSwipePowerWithCoin, 1);
}

// The offer's shape is chosen once: with the coin option when the balance covers the price.
void RewardPanel::Prepare(std::string_view priceKey, const std::string& picture, std::string_view headline,
                          void (RewardPanel::*payWithCoins)(), int kind) {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  int price = ReadStored(prefs, priceKey, kPriceRange);
  // Decides the banner, the headline, the button's action and the visible group of objects
  // together, so they cannot disagree.
  bool canPay = CanPay(priceKey);
  if (banner) banner->sprite = canPay ? picture : alertBaner;
  if (descriptionText) descriptionText->SetText(canPay ? std::string(headline) : "Running out of coins");
  if (canPay) {
    if (coinValue1) coinValue1->SetText(std::to_string(price));
    if (coinValue2) coinValue2->SetText(std::to_string(price));
  }
  // Exactly one action however often the offer is prepared, and none without the coins.
  if (coinBtn) {
    coinBtn->RemoveAllListeners();
    // The listener holds this panel's pointer and the chosen method, so one button serves both
    // power-ups.
    if (canPay) coinBtn->AddListener([this, payWithCoins] { (this->*payWithCoins)(); });
  }
  ShowAll(withCoinsObject, canPay);
  ShowAll(withoutCoinsObject, !canPay);
  adValue = kind;
}

void RewardPanel::WatchAd() {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  int balance = ReadStored(prefs, AppConstant::gameCoinsCount, kCoinRange);
  // True only when the balance is below both prices. With 90 coins and prices of 80 and 100 it is
  // false, and the ordinary notices are used.
  bool cannotPayEither = balance < ReadStored(prefs, AppConstant::swipeValue, kPriceRange) &&
                         balance < ReadStored(prefs, AppConstant::smashValue, kPriceRange);
  engine::Text* notice = nullptr;
  if (GetWorld().GetPlatform().NetworkReachable()) {
    AdsManager* ads = AdsManager::adsManager;
    if (ads && ads->isRewardAdLoaded()) {
      // Marks the coming power-up as paid for by an ad; both coin methods clear the mark again.
      AppConstant::isWatchAdUsingPowerUp = true;
      ads->ShowRewardedAd(adValue);
      CloseBtn();
      // Leaves before the notice code, which is reached only when no ad could be shown.
      return;
    }
    notice = cannotPayEither ? adNotAvailableTextWithoutCoin : adNotAvailableText;
  } else {
    notice = cannotPayEither ? internetTextWithoutCoin : internetText;
  }
  ShowText(notice, true);
  // The notice goes away by itself after kNoticeSeconds, and the panel stays open for another try.
  Invoke("TextDelayOf", kNoticeSeconds);
}

// A balance covers a price once the charge of a power-up still under way is counted as spent.
bool RewardPanel::CanPay(std::string_view priceKey) {
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  const std::int64_t owed = GridHolder::grid ? GridHolder::grid->pendingCharge : 0;
  // With 120 coins, 50 owed and a price of 80, only 70 count, so the answer is no. An exact match
  // is enough.
  return ReadStored(prefs, AppConstant::gameCoinsCount, kCoinRange) - owed >= ReadStored(prefs, priceKey, kPriceRange);
}

// Paying with coins: any earlier ad payment that never completed must not make this one free.
// The price must still be covered at the press, not only when the offer was prepared.
void RewardPanel::UseSmashPowerWithCoin() {
  AppConstant::isWatchAdUsingPowerUp = false;
  // If the coins no longer suffice, nothing is armed and the offer just closes. No coins are taken
  // here either way.
  if (GridHolder::grid && CanPay(AppConstant::smashValue)) GridHolder::grid->UseHamerPower();
  CloseBtn();
}

void RewardPanel::UseSwipePowerWithCoin() {
  AppConstant::isWatchAdUsingPowerUp = false;
  if (GridHolder::grid && CanPay(AppConstant::swipeValue)) GridHolder::grid->UseSwapPower();
  CloseBtn();
}

// Hiding and clearing the button are left to CloseDelay, so the exit has kCloseSeconds to play.
void RewardPanel::CloseBtn() { CloseWith("CloseDelay", kCloseSeconds); }

void RewardPanel::CloseDelay() {
  Hide();
  // Drops the old offer's action; the next Prepare adds a new one.
  if (coinBtn) coinBtn->RemoveAllListeners();
}

void RewardPanel::TextDelayOf() {
  // The timer does not know which notice was shown, so all four are hidden.
  for (engine::Text* text : {internetText, internetTextWithoutCoin, adNotAvailableText, adNotAvailableTextWithoutCoin}) {
    ShowText(text, false);
  }
}

void RewardPanel::UpdatePowerValue() {
  std::string price = std::to_string(ReadStored(GetWorld().Prefs(), AppConstant::swipeValue, kPriceRange));
  if (coinValue1) coinValue1->SetText(price);
  if (coinValue2) coinValue2->SetText(price);
}

}  // namespace tarnvelt

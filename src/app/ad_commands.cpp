/*
 * Carries out the "ads" text command: it reports state, or steers whichever ad network is in use.
 * RunAdCommand answers "state" itself and hands other verbs to ScriptedCommand or HouseCommand
 * according to the chosen network. An empty string means success and other text is the message for
 * the user; a helper's null result means the command was not recognised, and becomes the full
 * usage text.
 */
#include "app/ad_commands.hpp"

#include <optional>

#include "ads/ads_manager.hpp"
#include "app/ad_networks.hpp"
#include "app/command_words.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {

using Args = std::vector<std::string_view>;
using backends::HouseAdSettings;
using backends::ScriptedAdNetwork;

constexpr const char* kUsage =
    "usage: ads fill FORMAT [RESPONSE] | fail FORMAT ERROR | fail-show ERROR | close | reward [AMOUNT [TYPE]] | "
    "paid VALUE CURRENCY | impression | click | init ok|fail | fill-rate R | latency S | failure none|load|show | state";

// The rest of the line after `words` words, without the quotes around it if it has them.
std::string TextAfter(std::string_view line, int words) {
  // The size check keeps a lone quote from counting as both the opening and the closing one. One
  // outer pair is removed and inner quotes stay.
  std::string_view text = RestAfterWords(line, words);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return std::string(text);
}

// Turns a network call's success flag into the reply convention: empty when done, the reason when
// not.
std::string Refused(bool done, std::string_view what) { return done ? std::string() : std::string(what); }

// Outcomes the scripted network is told; null answer when the command is not one of them.
std::optional<std::string> ScriptedCommand(ScriptedAdNetwork& net, const Args& args, std::string_view line) {
  // args[0] exists because RunAdCommand has already turned away an empty list.
  const std::string_view verb = args[0];
  if (verb == "fill" || verb == "fail") {
    std::optional<ads::AdFormat> format = args.size() >= 2 ? backends::FormatFromName(args[1]) : std::nullopt;
    if (!format) return "usage: ads fill|fail banner|interstitial|rewarded|app-open …";
    // Taken from the raw line so that spaces survive: "ads fail rewarded no network" skips three
    // words and leaves "no network".
    std::string text = TextAfter(line, 3);
    if (verb == "fill") return Refused(net.Fill(*format, text.empty() ? "scripted" : text), "no load of that format waits");
    if (text.empty()) return "usage: ads fail FORMAT ERROR";
    return Refused(net.FailLoad(*format, text), "no load of that format waits");
  }
  if (verb == "fail-show") {
    std::string text = TextAfter(line, 2);
    if (text.empty()) return "usage: ads fail-show ERROR";
    net.FailNextShow(text);
    return "";
  }
  if (verb == "close" && args.size() == 1) return Refused(net.Close(), "no full-screen ad is on screen");
  if (verb == "reward" && args.size() <= 3) {
    // A missing amount means 1.0, so an empty optional here can only come from text that did not
    // parse.
    std::optional<double> amount = args.size() >= 2 ? ParseReal(args[1]) : 1.0;
    if (!amount) return "usage: ads reward [AMOUNT [TYPE]]";
    return Refused(net.Reward(*amount, args.size() == 3 ? std::string(args[2]) : "coins"), "no rewarded ad is on screen");
  }
  if (verb == "paid" && args.size() == 3) {
    // A whole number in millionths of the currency unit: 1500000 stands for 1.5.
    std::optional<long long> value = ParseNumber<long long>(args[1]);
    if (!value) return "usage: ads paid VALUE CURRENCY";
    return Refused(net.Paid(*value, std::string(args[2])), "no ad is on screen and no banner exists");
  }
  if (verb == "impression" && args.size() == 1) return Refused(net.Impression(), "no ad is on screen and no banner exists");
  if (verb == "click" && args.size() == 1) return Refused(net.Click(), "no ad is on screen and no banner exists");
  if (verb == "init" && args.size() == 2 && (args[1] == "ok" || args[1] == "fail")) {
    // An empty status is how AdSdk::Initialize reports failure, so "fail" is passed on as one.
    net.SetInitializationStatus(args[1] == "ok" ? "scripted" : "");
    return "";
  }
  // Also reached by a known verb with the wrong number of words, such as "close now".
  return std::nullopt;
}

std::optional<std::string> HouseCommand(HouseAdSettings& settings, const Args& args) {
  const std::string_view verb = args[0];
  // Every house command is a verb with exactly one value.
  if (args.size() != 2) return std::nullopt;
  if (verb == "fill-rate") {
    std::optional<double> rate = ParseReal(args[1]);
    // Both ends are allowed, and a refused value leaves the setting as it was.
    if (!rate || *rate < 0.0 || *rate > 1.0) return "usage: ads fill-rate R (0 to 1)";
    settings.fillRate = *rate;
    return "";
  }
  if (verb == "latency") {
    std::optional<double> seconds = ParseReal(args[1]);
    if (!seconds || *seconds < 0.0 || *seconds > 60.0) return "usage: ads latency S (0 to 60)";
    settings.loadLatency = *seconds;
    return "";
  }
  if (verb == "failure") {
    if (args[1] == "none") settings.failure = HouseAdSettings::Failure::None;
    else if (args[1] == "load") settings.failure = HouseAdSettings::Failure::Load;
    else if (args[1] == "show") settings.failure = HouseAdSettings::Failure::Show;
    else return "usage: ads failure none|load|show";
    return "";
  }
  return std::nullopt;
}

// What the ad controller holds and the pacing state, as a test reads it.
void State(AdNetworks& networks, Json& answer) {
  const char* names[] = {"scripted", "house", "off"};
  // The names are indexed by the enumerator's value, so their order must follow AdNetworkChoice.
  answer["network"] = names[static_cast<int>(networks.Chosen())];
  AdsManager* ads = AdsManager::adsManager;
  UiManager* ui = UiManager::uiManager;
  // Without a controller or UI manager the flags read false and the timers null, so a test can
  // tell a missing timer from one at zero.
  answer["interstitialLoaded"] = ads && ads->isInterAdLoaded();
  answer["rewardedLoaded"] = ads && ads->isRewardAdLoaded();
  answer["appOpenAvailable"] = ads && ads->IsAdAvailable();
  answer["bannerCreated"] = ads && ads->_bannerView != nullptr;
  answer["interstitialDelayTimer"] = ads ? JsonNumber(ads->interstitialDelayTimer) : Json();
  answer["interstitialDue"] = ui && ui->isAdLoad;
  answer["holdOff"] = ui && ui->isAdLoadForHigestBlock;
  answer["highestBlockShowTimer"] = ui ? JsonNumber(ui->highestBlockShowTimer) : Json();
  // Waiting loads and the ad on screen are read from the scripted network, so these keys are
  // absent for the others.
  if (networks.Chosen() == AdNetworkChoice::Scripted) {
    Json pending = Json::object();
    for (ads::AdFormat format : {ads::AdFormat::Banner, ads::AdFormat::Interstitial, ads::AdFormat::Rewarded, ads::AdFormat::AppOpen}) {
      pending[std::string(backends::FormatName(format))] = networks.Scripted().PendingLoads(format);
    }
    answer["pending"] = pending;
    std::optional<ads::AdFormat> showing = networks.Scripted().Showing();
    answer["showing"] = showing ? Json(std::string(backends::FormatName(*showing))) : Json();
  }
}

}  // namespace

std::string RunAdCommand(AdNetworks& networks, const Args& args, std::string_view line, Json& answer) {
  if (args.empty()) return kUsage;
  // Handled before the network is looked at, so it works with ads off too.
  if (args[0] == "state" && args.size() == 1) {
    State(networks, answer);
    return "";
  }
  if (networks.Chosen() == AdNetworkChoice::Scripted) {
    // The optional being set means the command was recognised; the string inside may well be
    // empty, which is success.
    if (std::optional<std::string> error = ScriptedCommand(networks.Scripted(), args, line)) return *error;
  } else if (backends::HouseAdNetwork* house = networks.House()) {
    if (std::optional<std::string> error = HouseCommand(house->settings, args)) return *error;
  } else {
    return "ads are off (--ads off)";
  }
  return kUsage;
}

}  // namespace tarnvelt

/*
 * Teaches the script runner to stand in for the player and the outside services. Register pairs a
 * check with a run function for each verb: the check refuses a malformed line before the script
 * starts, so the run functions index the words and compare them without testing again. The run
 * functions then act on the world's own ad network, purchase store and event log, and a line that
 * finds nothing to answer writes a note to stderr and lets the script go on.
 */
#include "screens/ServicesScript.h"

#include "platform/core/TextExcerpt.h"
#include "platform/services/AppEventLog.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/PurchaseStore.h"
#include "screens/ScriptExtensions.h"
#include "services/TimedAds.h"

#include <algorithm>
#include <iostream>

namespace {
// Checks only the count of words, not whether the store knows the product; an unknown id comes to
// light when the line runs.
bool OneWord(const std::vector<std::string>& words, const char* verb, std::string& error) {
    if (words.size() == 1) return true;
    error = std::string(verb) + " takes one product id";
    return false;
}

void AnswerAdvert(World& world, const std::string& answer) {
    LocalAdNetwork& network = LocalAdNetwork::Of(world);
    // Whether an advert is up depends on the moment the line is reached, so it cannot be checked
    // beforehand.
    if (network.CurrentlyShowing() == LocalAdNetwork::Showing::None) {
        std::cerr << "ad " << answer << ": no advert is showing\n";
        return;
    }
    // The check on "ad" lets through just these three words, so exactly one branch runs.
    if (answer == "reward") network.WatchToEnd();
    if (answer == "close") network.Close();
    if (answer == "fail") network.FailShowing();
}

// Answers the dialog for that product, asking for it first when another
// one (or none) is waiting, as a tap on its button would.
void AnswerPurchase(World& world, const std::string& id, bool buy) {
    PurchaseStore& store = PurchaseStore::Of(world);
    const PurchaseStore::Product* pending = store.Pending();
    // A dialog already open for this product is answered as it stands; asking again is only for a
    // different product or none.
    if (!pending || pending->id != id) store.InitiatePurchase(id);
    // Read again because the request may have changed what is pending, and the earlier pointer
    // describes the state before it.
    pending = store.Pending();
    // The request can be turned down, and then confirming or cancelling would answer another
    // product's dialog or none at all.
    if (!pending || pending->id != id) {
        std::cerr << (buy ? "purchase " : "purchase-cancel ") << TextExcerpt::Of(id)
                  << ": the store did not ask about it\n";
        return;
    }
    if (buy) {
        store.Confirm();
    } else {
        store.Cancel();
    }
}

// What our ad network can be made to do: have no video, fail every load and
// show (retried every 10 s by the game), or work again.
void SetNetwork(World& world, const std::string& how) {
    // A reference to the network's own switches, so a change stays in force for later lines. The
    // settings add up: "unavailable" followed by "failing" leaves both in effect, and "available"
    // lifts only the first. Only "normal" puts every switch back to its default.
    LocalAdNetwork::Switches& s = LocalAdNetwork::Of(world).switches;
    if (how == "normal") s = {};
    if (how == "unavailable") s.rewardedAvailable = false;
    if (how == "available") s.rewardedAvailable = true;
    if (how == "failing") s.failInterstitialLoads = s.failBannerLoads = s.failShows = true;
}

// Shared by the check and the run of event-log-delay, so both accept the same range; the error
// text below spells the number out and has to change with it.
constexpr double kMaxEventLogDelay = 3600;

// The number read here is thrown away; the run function reads the word again.
bool ParseSeconds(const std::vector<std::string>& words, std::string& error) {
    double seconds = 0;
    if (words.size() == 1 && ScriptExtensions::ReadSeconds(words[0], kMaxEventLogDelay, seconds)) return true;
    error = "event-log-delay takes seconds from 0 to 3600";
    return false;
}

nlohmann::json AdField(World& world) {
    const LocalAdNetwork& network = LocalAdNetwork::Of(world);
    // Stays null in the dump while no advert is on screen.
    nlohmann::json showing = nullptr;
    if (network.CurrentlyShowing() == LocalAdNetwork::Showing::Interstitial) showing = "interstitial";
    // A rewarded advert also carries TimedAds' currentRV after the colon, so a dump tells which
    // one is up, while an interstitial is just its name.
    if (network.CurrentlyShowing() == LocalAdNetwork::Showing::Rewarded)
        showing = "rewarded:" + TimedAds::Of(world).currentRV;
    nlohmann::ordered_json ad;
    ad["showing"] = showing;
    ad["banner"] = network.IsBannerVisible();
    return ad;
}
} // namespace

void ServicesScript::Register() {
    ScriptExtensions::AddAction(
        "ad",
        {.parse =
             [](const std::vector<std::string>& words, std::string& error) {
                 if (words.size() == 1 && (words[0] == "reward" || words[0] == "close" || words[0] == "fail"))
                     return true;
                 error = "ad takes reward, close or fail";
                 return false;
             },
         .run = [](World& world, const std::vector<std::string>& words) { AnswerAdvert(world, words[0]); }});
    ScriptExtensions::AddAction(
        "purchase",
        {.parse = [](const std::vector<std::string>& w, std::string& e) { return OneWord(w, "purchase", e); },
         .run = [](World& world,
                   const std::vector<std::string>& words) { AnswerPurchase(world, words[0], true); }});
    ScriptExtensions::AddAction(
        "purchase-cancel",
        {.parse = [](const std::vector<std::string>& w,
                     std::string& e) { return OneWord(w, "purchase-cancel", e); },
         .run = [](World& world,
                   const std::vector<std::string>& words) { AnswerPurchase(world, words[0], false); }});
    ScriptExtensions::AddAction(
        "ad-network",
        {.parse =
             [](const std::vector<std::string>& words, std::string& error) {
                 // The words here must match those SetNetwork compares with: one added only here
                 // would pass the check and then do nothing.
                 static const std::vector<std::string> kHow = {"normal", "unavailable", "available",
                                                               "failing"};
                 if (words.size() == 1 && std::find(kHow.begin(), kHow.end(), words[0]) != kHow.end())
                     return true;
                 error = "ad-network takes normal, unavailable, available or failing";
                 return false;
             },
         .run = [](World& world, const std::vector<std::string>& words) { SetNetwork(world, words[0]); }});
    // The app-event log counts as ready only this long after it started.
    ScriptExtensions::AddAction(
        "event-log-delay",
        {.parse = ParseSeconds, .run = [](World& world, const std::vector<std::string>& words) {
             double seconds = 0;
             // The result can be ignored because the check already read this same word with the
             // same limit.
             ScriptExtensions::ReadSeconds(words[0], kMaxEventLogDelay, seconds);
             AppEventLog::Of(world).SetReadyDelay(seconds);
         }});
    ScriptExtensions::AddDumpField("ad", AdField);
}

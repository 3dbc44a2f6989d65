/*
 * Keeps the advert state in one State per world and reaches it from static calls, while one
 * surviving TimedAds object owns the network listeners and timers. OnCreate claims that role,
 * registers the callbacks and then starts the first loads. An interstitial request leaves its
 * callback in the State until the advert closes, or runs it at once when none is shown. A rewarded
 * request leaves its tag there, and the later grant or failure reads it back, so the tag and its
 * parameter must be stored before the advert starts.
 */
#include "services/TimedAds.h"

#include "board/Board.h"
#include "board/Connection.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"
#include "services/FBEvents.h"
#include "services/ServiceScreenRequests.h"
#include "services/SkinGrants.h"

#include <cmath>

namespace {
constexpr double kRetrySeconds = 10;
constexpr double kRewardButtonSeconds = 15;

AdNetwork& Network(const World& world) {
    return AdNetwork::Of(world);
}
} // namespace

TimedAds::State& TimedAds::Of(World& world) {
    return world.System<State>();
}

void TimedAds::Fields(FieldVisitor& v) {
    v.Field("cooldown", cooldown);
    v.Field("firstCooldown", firstCooldown);
    v.Field("rewardButton", rewardButton);
    v.Field("bannerBackPlate", bannerBackPlate);
    v.Field("applicationKey", applicationKey);
}

// ---- Start-up -------------------------------------------------------------------

void TimedAds::OnCreate() {
    State& s = Of(world());
    // A second copy from a later scene load stays inert.
    if (s.isInitialized) return;
    s.instance = Ref<TimedAds>(this);
    world().KeepAcrossLoads(gameObject());
    s.cooldownSeconds = cooldown;
    // Backdates the last advert so that the first one waits for firstCooldown. With 45 and 30 this
    // gives 15, and the test for more than 30 seconds since then first passes after game time 45.
    s.lastShot = firstCooldown - s.cooldownSeconds;
    if (Prefs::Of(world()).HasKey("skipsCount")) {
        s.skipsCount = Prefs::Of(world()).GetInt("skipsCount", 0);
    } else {
        // Writes the zero to the preferences too, so the key exists from the first run on.
        SetSkipsCount(world(), 0);
    }
    // Comes after the instance is set, because SetBannerState finds the back plate through it.
    CheckAdsEnabled(world());
    Network(world()).Initialise(applicationKey);
    // Must come before the loads below, or a first load that fails would go unheard and not be
    // retried.
    RegisterCallbacks();
    Network(world()).ValidateIntegration();
    // Until this is set, IsRewardedVideoAvailable answers false even when the player has skips.
    s.isInitialized = true;
    if (s.adsEnabled) {
        LoadInterstitial();
        RequestBanner();
    }
}

void TimedAds::OnDestroy() {
    State& s = Of(world());
    // An inert copy registered nothing, and it must not clear the reference to the live object.
    if (s.instance.get() != this) return;
    AdNetwork& n = Network(world());
    // The listeners capture this object's raw pointer, so they must go before it does. A new
    // subscription in RegisterCallbacks needs its line here; bannerLoaded is the one added in
    // RequestBanner.
    n.interstitialLoadFailed.RemoveListenersOf(this);
    n.interstitialShowSucceeded.RemoveListenersOf(this);
    n.interstitialShowFailed.RemoveListenersOf(this);
    n.interstitialClicked.RemoveListenersOf(this);
    n.interstitialClosed.RemoveListenersOf(this);
    n.bannerLoadFailed.RemoveListenersOf(this);
    n.bannerClicked.RemoveListenersOf(this);
    n.bannerLoaded.RemoveListenersOf(this);
    n.rewardedOpened.RemoveListenersOf(this);
    n.rewardedAvailabilityChanged.RemoveListenersOf(this);
    n.rewarded.RemoveListenersOf(this);
    n.rewardedClicked.RemoveListenersOf(this);
    n.rewardedClosed.RemoveListenersOf(this);
    n.rewardedShowFailed.RemoveListenersOf(this);
    s.instance = nullptr;
}

void TimedAds::RegisterCallbacks() {
    AdNetwork& n = Network(world());
    n.interstitialLoadFailed.AddListener([this] { OnInterstitialLoadFailed(); }, this);
    n.interstitialShowSucceeded.AddListener([this] { OnInterstitialShowSucceeded(); }, this);
    n.interstitialShowFailed.AddListener([this] { OnInterstitialShowFailed(); }, this);
    n.interstitialClicked.AddListener([this] { OnInterstitialClicked(); }, this);
    n.interstitialClosed.AddListener([this] { OnInterstitialClosed(); }, this);
    n.bannerLoadFailed.AddListener([this] { OnBannerLoadFailed(); }, this);
    n.bannerClicked.AddListener([this] { OnBannerClicked(); }, this);
    n.rewardedOpened.AddListener([this](const AdNetwork::Placement& p) { OnRewardedOpened(p); }, this);
    n.rewardedAvailabilityChanged.AddListener([this](bool a) { OnRewardedAvailabilityChanged(a); }, this);
    n.rewarded.AddListener([this](const AdNetwork::Placement& p) { OnRewarded(p); }, this);
    n.rewardedClicked.AddListener([this](const AdNetwork::Placement& p) { OnRewardedClicked(p); }, this);
    n.rewardedClosed.AddListener([this](bool earned) { OnRewardedClosed(earned); }, this);
    // A failed show ends like an early close: the one-shot listeners hear false and are dropped.
    n.rewardedShowFailed.AddListener([this] { EndWithoutReward(world()); }, this);
}

void TimedAds::OnPause() {
    State& s = Of(world());
    // Only the live instance reports, so an inert copy does not send the same pause twice.
    if (s.instance.get() == this) Network(world()).OnApplicationPause(true);
}
void TimedAds::OnResume() {
    State& s = Of(world());
    if (s.instance.get() == this) Network(world()).OnApplicationPause(false);
}

// Null until a TimedAds has run OnCreate, and again after that one is destroyed.
TimedAds* TimedAds::Instance(World& world) {
    return Of(world).instance.get();
}

int TimedAds::SkipsCount(World& world) {
    return Of(world).skipsCount;
}

// Keeps the State and the saved value in step. Writing State::skipsCount directly would lose the
// change at the next start.
void TimedAds::SetSkipsCount(World& world, int value) {
    State& s = Of(world);
    s.skipsCount = value;
    Prefs::Of(world).SetInt("skipsCount", value);
}

void TimedAds::CheckAdsEnabled(World& world) {
    State& s = Of(world);
    // The key's presence decides, not its value: a stored 0 would disable adverts just as 1 does.
    s.adsEnabled = !Prefs::Of(world).HasKey("noads");
    // Hides the banner but does not show it in the other case; showing is left to callers of
    // SetBannerState.
    if (!s.adsEnabled) SetBannerState(world, false);
}

void TimedAds::DisableAds(World& world) {
    // Saved first, since CheckAdsEnabled reads the key back to set the flag and hide the banner.
    Prefs::Of(world).SetInt("noads", 1);
    CheckAdsEnabled(world);
}

int TimedAds::WholeGameSeconds() {
    // Drops the fraction, as lastShot is a whole number: 61.9 becomes 61, so a cooldown can end up
    // to a second early.
    return static_cast<int>(std::trunc(Time::Now().gameTime));
}

// ---- Interstitials ----------------------------------------------------------------

void TimedAds::LoadInterstitial() {
    Network(world()).LoadInterstitial();
}

void TimedAds::TryShowInterstitial(World& world, std::function<void()> callbackOnEnd) {
    State& s = Of(world);
    // Replaces a callback still waiting from an earlier request.
    s.callbackInterstitial = std::move(callbackOnEnd);
    const float sinceLast = static_cast<float>(Time::Now().gameTime) - static_cast<float>(s.lastShot);
    // The comparison is strict: with lastShot 100 and a cooldown of 30, game time 130 is still too
    // early and 130.5 passes.
    if (s.adsEnabled && sinceLast > static_cast<float>(s.cooldownSeconds) &&
        Network(world).IsInterstitialReady()) {
        // Stamped at the show and again in OnInterstitialClosed, so the cooldown finally counts
        // from the close and not from the opening.
        s.lastShot = WholeGameSeconds();
        Network(world).ShowInterstitial();
        return;
    }
    InvokeCallbackInterstitial(world);
}

void TimedAds::InvokeCallbackInterstitial(World& world) {
    State& s = Of(world);
    // Taken out first: the callback may well ask for the next interstitial.
    std::function<void()> callback = std::move(s.callbackInterstitial);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. Clearing
    // it before the call also keeps a callback stored during the call.
    s.callbackInterstitial = nullptr;
    if (callback) callback();
}

void TimedAds::ScheduleLoadInterstitial() {
    // Serves a failed load, a failed show and a normal close alike. While loads keep failing, this
    // repeats every 10 seconds.
    Invoke([this] { LoadInterstitial(); }, kRetrySeconds);
}

void TimedAds::OnInterstitialLoadFailed() {
    ScheduleLoadInterstitial();
}
void TimedAds::OnInterstitialShowSucceeded() {
    FBEvents::LogAdImpression(world(), "interstitial");
}
void TimedAds::OnInterstitialShowFailed() {
    ScheduleLoadInterstitial();
}
void TimedAds::OnInterstitialClicked() {
    FBEvents::LogAdClickEvent(world(), "interstitial");
}
void TimedAds::OnInterstitialClosed() {
    State& s = Of(world());
    ScheduleLoadInterstitial();
    s.lastShot = WholeGameSeconds();
    InvokeCallbackInterstitial(world());
}

// ---- Banner ------------------------------------------------------------------------

int TimedAds::BannerHeightUnits(float nativeHeightPixels, float screenWidthPixels, float scale) {
    // Both sizes are divided by the scale first. A 1536 by 2048 pixel display at scale 2 is 768 by
    // 1024 units and gets 90; 1080 by 2400 at scale 3 is 360 by 800, too narrow, and gets 50.
    return nativeHeightPixels / scale > 720 && screenWidthPixels / scale >= 728 ? 90 : 50;
}

void TimedAds::SizeBannerPlate() {
    if (!bannerBackPlate) return;
    const float scale = Network(world()).DeviceDisplayScale();
    const int units =
        BannerHeightUnits(static_cast<float>(Screen::Height()), static_cast<float>(Screen::Width()), scale);
    // Turns the units back into pixels: 90 units at scale 2 make a plate 180 high.
    bannerBackPlate->sizeDelta = Vec2(0, scale * static_cast<float>(units));
}

void TimedAds::RequestBanner() {
    SizeBannerPlate();
    // The banner shows only through SetBannerState: hidden as soon as it loads.
    Network(world()).bannerLoaded.AddListener([this] { Network(world()).HideBanner(); }, this);
    Network(world()).LoadBanner(AdNetwork::BannerSize::Smart, AdNetwork::BannerPosition::Bottom);
}

void TimedAds::SetBannerState(World& world, bool show) {
    State& s = Of(world);
    TimedAds* self = s.instance.get();
    // The plate is optional and needs a live instance; without either, the network's banner is
    // still switched.
    GameObject* plate = self && self->bannerBackPlate ? &self->bannerBackPlate->gameObject() : nullptr;
    // A request to show while adverts are disabled falls into the hiding branch, so callers need
    // not check the flag.
    if (show && s.adsEnabled) {
        Network(world).DisplayBanner();
        if (plate) plate->SetActive(true);
    } else {
        Network(world).HideBanner();
        if (plate) plate->SetActive(false);
    }
}

void TimedAds::OnBannerLoadFailed() {
    Invoke([this] { RequestBanner(); }, kRetrySeconds);
}
void TimedAds::OnBannerClicked() {
    FBEvents::LogAdClickEvent(world(), "banner");
}

// ---- Rewarded adverts ----------------------------------------------------------------

bool TimedAds::IsRewardedVideoAvailable(World& world) {
    State& s = Of(world);
    // A skip counts as an available advert, since ShowRewarded can grant from it without the
    // network.
    return s.isInitialized && (Network(world).IsRewardedVideoAvailable() || s.skipsCount > 0);
}

void TimedAds::ShowRewarded(const std::string& tag) {
    State& s = Of(world());
    // Set before any branch, because EndWithoutReward, OnRewarded and the logging take the tag
    // from here.
    s.currentRV = tag;
    // With nothing to slice the request ends before a skip is spent or an advert shown.
    if (tag == "rewarded_sliceemall" && Connection::ActiveConnectionsCount(world()) == 0) {
        EndWithoutReward(world());
        return;
    }
    if (s.skipsCount <= 0) {
        Network(world()).ShowRewardedVideo();
        return;
    }
    // A bought skip replaces the advert: nothing is shown and nothing is reported.
    SetSkipsCount(world(), SkipsCount(world()) - 1);
    // Grants within this call, whereas an advert grants later through the network's event.
    // One-shot listeners must therefore be added before ShowRewarded. The placement passed here is
    // ignored by OnRewarded, which goes by currentRV.
    OnRewarded({"rewardedSkip", s.currentRV, 1});
}

void TimedAds::ShowRewardedToRetryLevel(World& world, int levelIndex) {
    State& s = Of(world);
    // Stored first because a skip grants before ShowRewarded returns. The slot is shared with the
    // skin index, and the tag tells GrantByTag how to read it.
    s.rewardedParameter = levelIndex;
    if (s.instance) s.instance->ShowRewarded("retry_level");
}

void TimedAds::ShowRewardedToUnlockSkin(World& world, int skinIndex) {
    State& s = Of(world);
    s.rewardedParameter = skinIndex;
    if (s.instance) s.instance->ShowRewarded("rewarded_unlockmeshskin");
}

void TimedAds::OnRewardedOpened(const AdNetwork::Placement&) {
    State& s = Of(world());
    FBEvents::LogAdImpression(world(), s.currentRV);
    // Outside the Classic mode the last finished Classic level is reported in place of the current
    // one.
    const int level = LevelManager::CurrentGameMode(world()) != LevelManager::GameMode::Classic
                          ? LevelManager::GetLastFinishedForGameMode(world(), LevelManager::GameMode::Classic)
                          : LevelManager::CurrentLevel(world());
    FBEvents::LogRewardedAdOpen(world(), LevelManager::LevelText(level), s.currentRV);
}

void TimedAds::OnRewardedAvailabilityChanged(bool) {}

void TimedAds::OnRewardedClosed(bool earned) {
    // An earned close leaves the listeners alone, so they are still there if the reward event
    // comes after the close.
    if (!earned) EndWithoutReward(world());
}

// Left registered, a one-shot listener would fire at the next reward of any
// tag: the chests' extra coupons for a tripled finish reward, say.
void TimedAds::EndWithoutReward(World& world) {
    State& s = Of(world);
    s.onRewardedEndOnce.Raise(s.currentRV, false);
    s.onRewardedEndOnce.RemoveAllListeners();
}

void TimedAds::OnRewardedClicked(const AdNetwork::Placement&) {
    State& s = Of(world());
    FBEvents::LogAdClickEvent(world(), s.currentRV);
}

// The grant step: the one-shot listeners first, then the tag's effect.
void TimedAds::OnRewarded(const AdNetwork::Placement&) {
    State& s = Of(world());
    // Copied because a listener may call ShowRewarded and overwrite currentRV, while this grant
    // must still go by its own tag.
    const std::string tag = s.currentRV;
    s.onRewardedEndOnce.Raise(tag, true);
    s.onRewardedEndOnce.RemoveAllListeners();
    GrantByTag(world(), tag);
    // A reward, whether from an advert or a skip, also restarts the interstitial cooldown.
    s.lastShot = WholeGameSeconds();
}

void TimedAds::GrantByTag(World& world, const std::string& tag) {
    State& s = Of(world);
    ServiceScreenRequests& requests = world.System<ServiceScreenRequests>();
    const SkinGrants& skins = world.System<SkinGrants>();
    if (tag == "rewarded_skinoffer") {
        // These functions may be unset, and calling an empty std::function throws.
        if (skins.unlockSpecialOffer) skins.unlockSpecialOffer();
    } else if (tag == "rewarded_unlockrandom") {
        if (skins.unlockRandomOnPage) skins.unlockRandomOnPage();
    } else if (tag == "add100_reward") {
        LevelManager::Add100ToReward(world);
    } else if (tag == "triple_reward") {
        LevelManager::TripleReward(world);
    } else if (tag == "bonus_retry") {
        requests.onBonusRetryGranted.Raise();
    } else if (tag == "add_turn_limit") {
        requests.onTurnsGranted.Raise();
    } else if (tag == "rewarded_skiplevel") {
        world.System<Board>().SkipLevel();
    } else if (tag == "rewarded_sliceemall") {
        Connection::SliceAll(world);
    } else if (tag == "play_special_level") {
        requests.onChallengeGranted.Raise();
    } else if (tag == "retry_level") {
        // The level is selected before the event, so listeners already find it chosen.
        LevelManager::SelectLevel(world, s.rewardedParameter);
        requests.onLevelRetryGranted.Raise();
    } else if (tag == "store_get250") {
        // Added before the event so that counters refreshing on it read the new total.
        MoneyManager::AddCrystals(world, 250);
        requests.onCrystalsGranted.Raise();
    } else if (tag == "rewarded_hint") {
        requests.onHintGranted.Raise();
    } else if (tag == "rewarded_unlockmeshskin") {
        if (skins.unlockMeshSkin) skins.unlockMeshSkin(s.rewardedParameter);
    }
    // "extra_coupons" is granted by the nine-chests screen's own one-shot
    // listener; an unknown tag grants nothing.
}

// ---- The in-level reward button ---------------------------------------------------------

void TimedAds::ResetRewardButtonTimer(World& world) {
    State& s = Of(world);
    TimedAds* self = s.instance.get();
    if (!self) return;
    // Hiding and stopping come before the mode check, so a challenge is left with neither a button
    // nor a timer from the level before.
    if (self->rewardButton) self->rewardButton->SetActive(false);
    if (self->rewardButtonTimerCoroutine) self->StopSequence(self->rewardButtonTimerCoroutine);
    self->rewardButtonTimerCoroutine = 0;
    const LevelManager::GameMode mode = LevelManager::CurrentGameMode(world);
    if (LevelManager::IsChallengeMode(mode)) return;
    self->rewardButtonTimerCoroutine = self->StartSequence(self->RewardTimer());
}

Sequence TimedAds::RewardTimer() {
    co_await Seconds(kRewardButtonSeconds);
    // Availability is tested once, after 15 seconds. If there is neither an advert nor a skip
    // then, the button stays hidden until the next reset.
    if (IsRewardedVideoAvailable(world()) && rewardButton) rewardButton->SetActive(true);
}

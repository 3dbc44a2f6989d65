/*
 * Plays the part of an ad network with a few flags and the world's real-time clock, raising its
 * events from inside the calls that cause them. The game loads and shows adverts; the player's
 * side then clicks, closes or breaks the one on screen. At most one full-screen advert shows at a
 * time, held in showing_, while the banner has flags of its own. Playing time is derived from the
 * clock when asked for, so a reward is earned only when Update or WatchToEnd looks.
 */
#include "platform/services/LocalAdNetwork.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>

AdNetwork& AdNetwork::Of(const World& world) {
    return LocalAdNetwork::Of(world);
}

LocalAdNetwork& LocalAdNetwork::Of(const World& world) {
    return world.System<LocalAdNetwork>();
}

double LocalAdNetwork::Now() const {
    return world_->time().realTime;
}

bool LocalAdNetwork::IsValidApplicationKey(const std::string& key) {
    return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void LocalAdNetwork::Initialise(const std::string& applicationKey) {
    initialised_ = true;
    validKey_ = IsValidApplicationKey(applicationKey);
    // A wrong key is the one set-up fault worth a line: nothing will load.
    if (!validKey_) Log::Error("ad network: the application key is not 8 lowercase hexadecimal characters");
    // May raise rewardedAvailabilityChanged before this call returns, so a listener has to be
    // added earlier to hear it.
    ReloadRewarded();
}

void LocalAdNetwork::ValidateIntegration() {
    Log::Info(std::string("ad network: local, ") + (validKey_ ? "key accepted" : "no valid key"));
}

bool LocalAdNetwork::CanServe() const {
    return initialised_ && validKey_;
}

void LocalAdNetwork::LoadInterstitial() {
    if (!CanServe() || switches.failInterstitialLoads) {
        interstitialLoaded_ = false;
        interstitialLoadFailed.Raise();
        return;
    }
    interstitialLoaded_ = true;
}

bool LocalAdNetwork::IsInterstitialReady() const {
    // A loaded interstitial is not ready while another advert shows, but it stays loaded and is
    // ready again afterwards.
    return interstitialLoaded_ && showing_ == Showing::None;
}

void LocalAdNetwork::ShowInterstitial() {
    if (!IsInterstitialReady() || switches.failShows) {
        interstitialShowFailed.Raise();
        return;
    }
    // One load pays for one showing. Closing does not load the next interstitial, as it does for
    // rewarded videos, so the game has to ask again.
    interstitialLoaded_ = false;
    Open(Showing::Interstitial);
    interstitialShowSucceeded.Raise();
}

void LocalAdNetwork::LoadBanner(BannerSize, BannerPosition) {
    if (!CanServe() || switches.failBannerLoads) {
        bannerLoaded_ = false;
        bannerVisible_ = false;
        bannerLoadFailed.Raise();
        return;
    }
    bannerLoaded_ = true;
    bannerLoaded.Raise();
}

void LocalAdNetwork::DisplayBanner() {
    // Without a loaded banner this does nothing that a later load would pick up; it has to be
    // called again after bannerLoaded.
    bannerVisible_ = bannerLoaded_;
}

void LocalAdNetwork::HideBanner() {
    bannerVisible_ = false;
}

bool LocalAdNetwork::IsRewardedVideoAvailable() const {
    return rewardedLoaded_ && switches.rewardedAvailable && showing_ == Showing::None;
}

void LocalAdNetwork::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable() || switches.failShows) {
        rewardedShowFailed.Raise();
        return;
    }
    rewardedLoaded_ = false;
    rewardedAvailabilityChanged.Raise(false);
    Open(Showing::Rewarded);
    rewardedOpened.Raise(DefaultPlacement());
}

void LocalAdNetwork::OnApplicationPause(bool isPaused) {
    // A second pause in a row would move pausedAt_ forward and count the time between the two as
    // played.
    if (isPaused == paused_) return;
    const double now = Now();
    if (isPaused) {
        pausedAt_ = now;
    } else {
        // Moves the opening time on by the length of the pause. Opened at 100, paused at 104 and
        // resumed at 110, the advert counts as opened at 106, so at 111 it has played 5 seconds.
        openedAt_ += now - pausedAt_;
    }
    paused_ = isPaused;
}

float LocalAdNetwork::DeviceDisplayScale() const {
    // Density-independent units are 1/160 inch.
    return Screen::Dpi() / 160.0f;
}

double LocalAdNetwork::Played() const {
    if (showing_ == Showing::None) return 0;
    const double now = paused_ ? pausedAt_ : Now();
    return std::max(0.0, now - openedAt_);
}

double LocalAdNetwork::Remaining() const {
    if (showing_ == Showing::None) return 0;
    const double length = showing_ == Showing::Rewarded ? rewardedSeconds : interstitialSeconds;
    return std::max(0.0, length - Played());
}

void LocalAdNetwork::Update() {
    // The flag keeps the reward to one per showing, as this runs again on later frames; the video
    // stays on screen until it is closed.
    if (showing_ == Showing::Rewarded && !rewardEarned_ && Remaining() <= 0) EarnReward();
}

void LocalAdNetwork::WatchToEnd() {
    if (showing_ == Showing::None) return;
    if (showing_ == Showing::Rewarded && !rewardEarned_) EarnReward();
    Close();
}

void LocalAdNetwork::Close() {
    // The state is copied and cleared before any event is raised, so a listener may show the next
    // advert from its callback without this call wiping it afterwards.
    const Showing closed = showing_;
    const bool earned = rewardEarned_;
    showing_ = Showing::None;
    rewardEarned_ = false;
    if (closed == Showing::Interstitial) interstitialClosed.Raise();
    if (closed == Showing::Rewarded) {
        // Reloaded before rewardedClosed is raised, so its listeners can already find the next
        // video available.
        ReloadRewarded();
        rewardedClosed.Raise(earned);
    }
}

void LocalAdNetwork::Click() {
    if (showing_ == Showing::Interstitial) interstitialClicked.Raise();
    if (showing_ == Showing::Rewarded) rewardedClicked.Raise(DefaultPlacement());
}

void LocalAdNetwork::ClickBanner() {
    if (bannerVisible_) bannerClicked.Raise();
}

void LocalAdNetwork::FailShowing() {
    const Showing failed = showing_;
    showing_ = Showing::None;
    rewardEarned_ = false;
    if (failed == Showing::Interstitial) interstitialShowFailed.Raise();
    if (failed == Showing::Rewarded) {
        ReloadRewarded();
        rewardedClosed.Raise(false);
    }
}

void LocalAdNetwork::Reset() {
    *this = LocalAdNetwork(*world_);
}

void LocalAdNetwork::Open(Showing what) {
    showing_ = what;
    openedAt_ = Now();
    paused_ = false;
    rewardEarned_ = false;
    ++shownCount_;
}

void LocalAdNetwork::EarnReward() {
    rewardEarned_ = true;
    rewarded.Raise(DefaultPlacement());
}

void LocalAdNetwork::ReloadRewarded() {
    // The event is raised only when the answer changes. Callers clear showing_ first: a video
    // never counts as available while an advert shows, so the change would go unreported.
    const bool was = IsRewardedVideoAvailable();
    rewardedLoaded_ = CanServe();
    if (IsRewardedVideoAvailable() != was) rewardedAvailabilityChanged.Raise(IsRewardedVideoAvailable());
}

AdNetwork::Placement LocalAdNetwork::DefaultPlacement() {
    return {"DefaultRewardedVideo", "Reward", 1};
}

#pragma once
// The ad network as the game sees it: interstitials, a bottom banner and
// rewarded videos, each answered by callbacks on the main thread. The game
// relies on nothing beyond these operations; `Of(world)` is the service the
// world's game runs on (our own local one, see LocalAdNetwork), one per world.
#include "platform/core/Event.h"
#include "platform/core/WorldSystem.h"

#include <string>

class World;

class AdNetwork : public WorldSystem {
  public:
    // What a rewarded callback carries; the game ignores its content.
    struct Placement {
        std::string placementName;
        std::string rewardName;
        int rewardAmount = 0;
    };
    enum class BannerSize { Smart };
    enum class BannerPosition { Bottom };

    virtual ~AdNetwork() = default;

    static AdNetwork& Of(const World& world);

    virtual void Initialise(const std::string& applicationKey) = 0;
    // Diagnostic output only.
    virtual void ValidateIntegration() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void OnApplicationPause(bool isPaused) = 0;
    // From density-independent units to screen pixels.
    virtual float DeviceDisplayScale() const = 0;

    // Callbacks. Errors of the failure callbacks are not passed: the game
    // ignores them.
    Event<> interstitialLoadFailed;
    Event<> interstitialShowSucceeded;
    Event<> interstitialShowFailed;
    Event<> interstitialClicked;
    Event<> interstitialClosed;
    Event<> bannerLoaded;
    Event<> bannerLoadFailed;
    Event<> bannerClicked;
    Event<const Placement&> rewardedOpened;
    Event<bool> rewardedAvailabilityChanged;
    Event<const Placement&> rewarded;
    Event<const Placement&> rewardedClicked;
    // A rewarded video went away: closed (with whether it earned its reward),
    // or it could not be shown at all.
    Event<bool> rewardedClosed;
    Event<> rewardedShowFailed;
};

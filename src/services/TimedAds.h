#pragma once
// Stands between the game and the ad network: starts it, decides when an
// interstitial may show (a cooldown in game time), keeps the banner at the
// bottom while a level is played, runs rewarded adverts by tag and grants
// what the tag stands for, keeps the bought level skips that replace a
// rewarded advert, and turns interstitials and the banner off for good after
// the no-ads purchase. Rewarded adverts stay on after it.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <string>

class TimedAds : public Behaviour {
  public:
    // Listeners take the tag and a success flag: true from the grant step;
    // false when the rewarded advert ends without its reward (closed early,
    // not shown, or nothing to show). Either way the listeners are then
    // removed, so a listener never fires for another advert's reward.
    using AdsEvent = Event<const std::string&, bool>;

    // ---- Content fields -------------------------------------------------------
    int cooldown = 30;
    int firstCooldown = 45;
    Ref<GameObject> rewardButton;
    SequenceHandle rewardButtonTimerCoroutine = 0;
    Ref<RectTransform> bannerBackPlate;
    // The ad network's application key: 8 lowercase hexadecimal characters.
    std::string applicationKey;

    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<TimedAds> instance;
        int lastShot = 0;
        int cooldownSeconds = 30;
        int skipsCount = 0;
        int rewardedParameter = 0;
        bool isInitialized = false;
        bool adsEnabled = true;
        std::string currentRV = "rewarded";
        std::function<void()> callbackInterstitial;
        AdsEvent onRewardedEndOnce;
    };
    static State& Of(World& world);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnPause() override;
    void OnResume() override;

    static TimedAds* Instance(World& world);
    static int SkipsCount(World& world);
    static void SetSkipsCount(World& world, int value);

    static void TryShowInterstitial(World& world, std::function<void()> callbackOnEnd);
    static bool IsRewardedVideoAvailable(World& world);
    void ShowRewarded(const std::string& tag);
    static void ShowRewardedToRetryLevel(World& world, int levelIndex);
    static void ShowRewardedToUnlockSkin(World& world, int skinIndex);
    static void SetBannerState(World& world, bool show);
    static void ResetRewardButtonTimer(World& world);
    static void DisableAds(World& world);

    // ---- Internal steps -------------------------------------------------------------
    static void CheckAdsEnabled(World& world);
    void LoadInterstitial();
    void RequestBanner();
    void SizeBannerPlate();
    static void InvokeCallbackInterstitial(World& world);
    // Height of the banner in density-independent units for that display.
    static int BannerHeightUnits(float nativeHeightPixels, float screenWidthPixels, float scale);

  private:
    void RegisterCallbacks();
    void OnInterstitialLoadFailed();
    void OnInterstitialShowSucceeded();
    void OnInterstitialShowFailed();
    void OnInterstitialClicked();
    void OnInterstitialClosed();
    void OnBannerLoadFailed();
    void OnBannerClicked();
    void OnRewardedOpened(const AdNetwork::Placement& placement);
    void OnRewardedAvailabilityChanged(bool available);
    void OnRewarded(const AdNetwork::Placement& placement);
    void OnRewardedClicked(const AdNetwork::Placement& placement);
    void OnRewardedClosed(bool earned);
    static void EndWithoutReward(World& world);
    void ScheduleLoadInterstitial();
    static void GrantByTag(World& world, const std::string& tag);
    static int WholeGameSeconds();
    Sequence RewardTimer();
};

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

    // ---- Static state -------------------------------------------------------------
    static inline Ref<TimedAds> instance;
    static inline int lastShot = 0;
    static inline int cooldownSeconds = 30;
    static inline int skipsCount = 0;
    static inline int rewardedParameter = 0;
    static inline bool isInitialized = false;
    static inline bool adsEnabled = true;
    static inline std::string currentRV = "rewarded";
    static inline std::function<void()> callbackInterstitial;
    static inline AdsEvent onRewardedEndOnce;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnPause() override;
    void OnResume() override;

    static TimedAds* Instance();
    static int SkipsCount();
    static void SetSkipsCount(int value);

    static void TryShowInterstitial(std::function<void()> callbackOnEnd);
    static bool IsRewardedVideoAvailable();
    void ShowRewarded(const std::string& tag);
    static void ShowRewardedToRetryLevel(int levelIndex);
    static void ShowRewardedToUnlockSkin(int skinIndex);
    static void SetBannerState(bool show);
    static void ResetRewardButtonTimer();
    static void DisableAds();

    // ---- Internal steps -------------------------------------------------------------
    static void CheckAdsEnabled();
    static void LoadInterstitial();
    void RequestBanner();
    void SizeBannerPlate();
    static void InvokeCallbackInterstitial();
    // Height of the banner in density-independent units for that display.
    static int BannerHeightUnits(float nativeHeightPixels, float screenWidthPixels, float scale);

    // Back to the state before any start-up, for tests.
    static void ResetStatics();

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
    static void EndWithoutReward();
    void ScheduleLoadInterstitial();
    static void GrantByTag(const std::string& tag);
    static int WholeGameSeconds();
    Sequence RewardTimer();
};

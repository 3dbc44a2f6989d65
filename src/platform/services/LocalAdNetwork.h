#pragma once
// Our own ad network: adverts are shown inside the game (an overlay reads
// what is showing and answers for the player), loads complete at once, and
// tests can switch availability and load or show failures on.
//
// An interstitial can be closed at any time (the overlay only offers its
// close control after the countdown). A rewarded video earns its reward when
// it has played `rewardedSeconds`; closed before that it earns nothing.
#include "platform/services/AdNetwork.h"

#include <string>

class LocalAdNetwork : public AdNetwork {
  public:
    enum class Showing { None, Interstitial, Rewarded };

    // What tests and the overlay may change.
    struct Switches {
        bool failInterstitialLoads = false;
        bool failBannerLoads = false;
        bool failShows = false;
        bool rewardedAvailable = true;
    };

    explicit LocalAdNetwork(const World& world) : world_(&world) {}
    static LocalAdNetwork& Of(const World& world);

    // An application key is 8 lowercase hexadecimal characters.
    static bool IsValidApplicationKey(const std::string& key);

    void Initialise(const std::string& applicationKey) override;
    void ValidateIntegration() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool isPaused) override;
    float DeviceDisplayScale() const override;

    // ---- The player's side (the overlay, the script runner, tests) ----------
    Showing CurrentlyShowing() const { return showing_; }
    bool IsBannerVisible() const { return bannerVisible_; }
    // Seconds the advert on screen has played (real time, paused with the app).
    double Played() const;
    double Remaining() const;
    bool RewardEarned() const { return rewardEarned_; }
    // Called every frame while an advert shows: a rewarded video that has
    // played to its end earns its reward.
    void Update();
    // Plays the advert on screen to its end, then closes it.
    void WatchToEnd();
    void Close();
    void Click();
    void ClickBanner();
    // The advert on screen breaks down: an interstitial reports a show
    // failure, a rewarded video closes without its reward.
    void FailShowing();

    Switches switches;
    // How long adverts play; the overlay's countdown.
    double interstitialSeconds = 5;
    double rewardedSeconds = 15;

    bool IsInitialised() const { return initialised_; }
    int ShownCount() const { return shownCount_; }
    // Back to a network that was never started, with no listeners (on the same world).
    void Reset();

  private:
    bool CanServe() const;
    void Open(Showing what);
    void EarnReward();
    void ReloadRewarded();
    static Placement DefaultPlacement();
    // The world's clock: adverts play in its real time.
    double Now() const;

    const World* world_;
    bool initialised_ = false;
    bool validKey_ = false;
    bool paused_ = false;
    bool interstitialLoaded_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    bool rewardedLoaded_ = false;
    bool rewardEarned_ = false;
    Showing showing_ = Showing::None;
    double openedAt_ = 0;
    double pausedAt_ = 0;
    int shownCount_ = 0;
};

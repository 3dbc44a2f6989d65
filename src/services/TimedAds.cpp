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
#include "platform/engine/Engine.h"
#include "platform/storage/Prefs.h"
#include "screens/UICanvas.h"
#include "services/FBEvents.h"
#include "skins/SkinManager.h"
#include "skins/SkinOfferScreen.h"
#include "skins/StoreScreen.h"

#include <cmath>

namespace {
constexpr double kRetrySeconds = 10;
constexpr double kRewardButtonSeconds = 15;

AdNetwork& Network() {
    return AdNetwork::Instance();
}
} // namespace

void TimedAds::Fields(FieldVisitor& v) {
    v.Field("cooldown", cooldown);
    v.Field("firstCooldown", firstCooldown);
    v.Field("rewardButton", rewardButton);
    v.Field("bannerBackPlate", bannerBackPlate);
    v.Field("applicationKey", applicationKey);
}

// ---- Start-up -------------------------------------------------------------------

void TimedAds::OnCreate() {
    // A second copy from a later scene load stays inert.
    if (isInitialized) return;
    instance = Ref<TimedAds>(this);
    world().KeepAcrossLoads(gameObject());
    cooldownSeconds = cooldown;
    lastShot = firstCooldown - cooldownSeconds;
    if (Prefs::HasKey("skipsCount")) {
        skipsCount = Prefs::GetInt("skipsCount", 0);
    } else {
        SetSkipsCount(0);
    }
    CheckAdsEnabled();
    Network().Initialise(applicationKey);
    RegisterCallbacks();
    Network().ValidateIntegration();
    isInitialized = true;
    if (adsEnabled) {
        LoadInterstitial();
        RequestBanner();
    }
}

void TimedAds::OnDestroy() {
    if (instance.get() != this) return;
    AdNetwork& n = Network();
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
    instance = nullptr;
}

void TimedAds::RegisterCallbacks() {
    AdNetwork& n = Network();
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
    n.rewardedShowFailed.AddListener([] { EndWithoutReward(); }, this);
}

void TimedAds::OnPause() {
    if (instance.get() == this) Network().OnApplicationPause(true);
}
void TimedAds::OnResume() {
    if (instance.get() == this) Network().OnApplicationPause(false);
}

TimedAds* TimedAds::Instance() {
    return instance.get();
}

int TimedAds::SkipsCount() {
    return skipsCount;
}

void TimedAds::SetSkipsCount(int value) {
    skipsCount = value;
    Prefs::SetInt("skipsCount", value);
}

void TimedAds::CheckAdsEnabled() {
    adsEnabled = !Prefs::HasKey("noads");
    if (!adsEnabled) SetBannerState(false);
}

void TimedAds::DisableAds() {
    Prefs::SetInt("noads", 1);
    CheckAdsEnabled();
}

int TimedAds::WholeGameSeconds() {
    return static_cast<int>(std::trunc(Time::Now().gameTime));
}

// ---- Interstitials ----------------------------------------------------------------

void TimedAds::LoadInterstitial() {
    Network().LoadInterstitial();
}

void TimedAds::TryShowInterstitial(std::function<void()> callbackOnEnd) {
    callbackInterstitial = std::move(callbackOnEnd);
    const float sinceLast = static_cast<float>(Time::Now().gameTime) - static_cast<float>(lastShot);
    if (adsEnabled && sinceLast > static_cast<float>(cooldownSeconds) && Network().IsInterstitialReady()) {
        lastShot = WholeGameSeconds();
        Network().ShowInterstitial();
        return;
    }
    InvokeCallbackInterstitial();
}

void TimedAds::InvokeCallbackInterstitial() {
    // Taken out first: the callback may well ask for the next interstitial.
    std::function<void()> callback = std::move(callbackInterstitial);
    callbackInterstitial = nullptr;
    if (callback) callback();
}

void TimedAds::ScheduleLoadInterstitial() {
    Invoke([] { LoadInterstitial(); }, kRetrySeconds);
}

void TimedAds::OnInterstitialLoadFailed() {
    ScheduleLoadInterstitial();
}
void TimedAds::OnInterstitialShowSucceeded() {
    FBEvents::LogAdImpression("interstitial");
}
void TimedAds::OnInterstitialShowFailed() {
    ScheduleLoadInterstitial();
}
void TimedAds::OnInterstitialClicked() {
    FBEvents::LogAdClickEvent("interstitial");
}
void TimedAds::OnInterstitialClosed() {
    ScheduleLoadInterstitial();
    lastShot = WholeGameSeconds();
    InvokeCallbackInterstitial();
}

// ---- Banner ------------------------------------------------------------------------

int TimedAds::BannerHeightUnits(float nativeHeightPixels, float screenWidthPixels, float scale) {
    return nativeHeightPixels / scale > 720 && screenWidthPixels / scale >= 728 ? 90 : 50;
}

void TimedAds::SizeBannerPlate() {
    if (!bannerBackPlate) return;
    const float scale = Network().DeviceDisplayScale();
    const int units =
        BannerHeightUnits(static_cast<float>(Screen::Height()), static_cast<float>(Screen::Width()), scale);
    bannerBackPlate->sizeDelta = Vec2(0, scale * static_cast<float>(units));
}

void TimedAds::RequestBanner() {
    SizeBannerPlate();
    // The banner shows only through SetBannerState: hidden as soon as it loads.
    Network().bannerLoaded.AddListener([] { Network().HideBanner(); }, this);
    Network().LoadBanner(AdNetwork::BannerSize::Smart, AdNetwork::BannerPosition::Bottom);
}

void TimedAds::SetBannerState(bool show) {
    TimedAds* self = instance.get();
    GameObject* plate = self && self->bannerBackPlate ? &self->bannerBackPlate->gameObject() : nullptr;
    if (show && adsEnabled) {
        Network().DisplayBanner();
        if (plate) plate->SetActive(true);
    } else {
        Network().HideBanner();
        if (plate) plate->SetActive(false);
    }
}

void TimedAds::OnBannerLoadFailed() {
    Invoke([this] { RequestBanner(); }, kRetrySeconds);
}
void TimedAds::OnBannerClicked() {
    FBEvents::LogAdClickEvent("banner");
}

// ---- Rewarded adverts ----------------------------------------------------------------

bool TimedAds::IsRewardedVideoAvailable() {
    return isInitialized && (Network().IsRewardedVideoAvailable() || skipsCount > 0);
}

void TimedAds::ShowRewarded(const std::string& tag) {
    currentRV = tag;
    if (tag == "rewarded_sliceemall" && Connection::ActiveConnectionsCount(world()) == 0) {
        EndWithoutReward();
        return;
    }
    if (skipsCount <= 0) {
        Network().ShowRewardedVideo();
        return;
    }
    // A bought skip replaces the advert: nothing is shown and nothing is reported.
    SetSkipsCount(SkipsCount() - 1);
    OnRewarded({"rewardedSkip", currentRV, 1});
}

void TimedAds::ShowRewardedToRetryLevel(int levelIndex) {
    rewardedParameter = levelIndex;
    if (instance) instance->ShowRewarded("retry_level");
}

void TimedAds::ShowRewardedToUnlockSkin(int skinIndex) {
    rewardedParameter = skinIndex;
    if (instance) instance->ShowRewarded("rewarded_unlockmeshskin");
}

void TimedAds::OnRewardedOpened(const AdNetwork::Placement&) {
    FBEvents::LogAdImpression(currentRV);
    const int level = LevelManager::CurrentGameMode() != LevelManager::GameMode::Classic
                          ? LevelManager::GetLastFinishedForGameMode(LevelManager::GameMode::Classic)
                          : LevelManager::CurrentLevel();
    FBEvents::LogRewardedAdOpen(LevelManager::LevelText(level), currentRV);
}

void TimedAds::OnRewardedAvailabilityChanged(bool) {}

void TimedAds::OnRewardedClosed(bool earned) {
    if (!earned) EndWithoutReward();
}

// Left registered, a one-shot listener would fire at the next reward of any
// tag: the chests' extra coupons for a tripled finish reward, say.
void TimedAds::EndWithoutReward() {
    onRewardedEndOnce.Raise(currentRV, false);
    onRewardedEndOnce.RemoveAllListeners();
}

void TimedAds::OnRewardedClicked(const AdNetwork::Placement&) {
    FBEvents::LogAdClickEvent(currentRV);
}

// The grant step: the one-shot listeners first, then the tag's effect.
void TimedAds::OnRewarded(const AdNetwork::Placement&) {
    const std::string tag = currentRV;
    onRewardedEndOnce.Raise(tag, true);
    onRewardedEndOnce.RemoveAllListeners();
    GrantByTag(tag);
    lastShot = WholeGameSeconds();
}

void TimedAds::GrantByTag(const std::string& tag) {
    UICanvas* canvas = UICanvas::Instance();
    if (tag == "rewarded_skinoffer") {
        const int offered = SkinManager::NextSpecialOfferSkin();
        if (offered >= 0) {
            SkinManager::UnlockBrickByIndex(offered);
            SkinManager::EquipBrickSkin(offered, false);
            SkinOfferScreen::OnSpecialOfferSkinUnlocked();
        }
    } else if (tag == "rewarded_unlockrandom") {
        StoreScreen::OnNewSkinOpened(SkinManager::UnlockRandomBrickSkin(StoreScreen::CurrentPage()));
    } else if (tag == "add100_reward") {
        LevelManager::Add100ToReward();
    } else if (tag == "triple_reward") {
        LevelManager::TripleReward();
    } else if (tag == "bonus_retry") {
        if (canvas) canvas->RestartLevel();
    } else if (tag == "add_turn_limit") {
        if (canvas) canvas->AddMoreTurns();
    } else if (tag == "rewarded_skiplevel") {
        Engine::Current().world().System<Board>().SkipLevel();
    } else if (tag == "rewarded_sliceemall") {
        Connection::SliceAll(Engine::Current().world());
    } else if (tag == "play_special_level") {
        if (canvas) canvas->AcceptChallenge();
    } else if (tag == "retry_level") {
        LevelManager::SelectLevel(rewardedParameter);
        if (canvas) canvas->SetState(UICanvas::UIState::Home);
    } else if (tag == "store_get250") {
        MoneyManager::AddCrystals(250);
        if (canvas) canvas->UpdateCrystalsCountText();
    } else if (tag == "rewarded_unlockmeshskin") {
        SkinManager::UnlockBrickByIndex(rewardedParameter);
        StoreScreen::ShowChestScreenStatic(rewardedParameter);
    }
    // "extra_coupons" is granted by the nine-chests screen's own one-shot
    // listener; an unknown tag grants nothing.
}

// ---- The in-level reward button ---------------------------------------------------------

void TimedAds::ResetRewardButtonTimer() {
    TimedAds* self = instance.get();
    if (!self) return;
    if (self->rewardButton) self->rewardButton->SetActive(false);
    if (self->rewardButtonTimerCoroutine) self->StopSequence(self->rewardButtonTimerCoroutine);
    self->rewardButtonTimerCoroutine = 0;
    const LevelManager::GameMode mode = LevelManager::CurrentGameMode();
    if (LevelManager::IsChallengeMode(mode)) return;
    self->rewardButtonTimerCoroutine = self->StartSequence(self->RewardTimer());
}

Sequence TimedAds::RewardTimer() {
    co_await Seconds(kRewardButtonSeconds);
    if (IsRewardedVideoAvailable() && rewardButton) rewardButton->SetActive(true);
}

void TimedAds::ResetStatics() {
    instance = nullptr;
    lastShot = 0;
    cooldownSeconds = 30;
    skipsCount = 0;
    rewardedParameter = 0;
    isInitialized = false;
    adsEnabled = true;
    currentRV = "rewarded";
    callbackInterstitial = nullptr;
    onRewardedEndOnce.RemoveAllListeners();
}

#pragma once
// The reward screen of collected coupons: nine face-down cards, one coupon
// each. A card gives, by chance, the special skin announced at the top (at
// most once a visit), a random normal skin, or crystals. With the coupons
// spent the player may watch one advert for three more, or proceed home.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

class Animator;
class Image;
class Label;
class NineChestScreenButton;
class Slider;

class NineChestsScreen : public Behaviour {
  public:
    Ref<GameObject> openScreen;
    Ref<GameObject> proceedButton;
    Ref<GameObject> adsButton;
    Ref<GameObject> bestRewardPanel;
    Ref<Slider> couponsSlider;
    Ref<Label> keysLeftText;
    Ref<Image> specialSkinImage;
    bool canWatchAds = true;
    int specialToUnlock = -1;
    float cardsOpened = 0;
    Ref<Animator> couponsIndicatorAnimator;

    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<NineChestsScreen> instance;
    };
    static State& Of(World& world);

    static NineChestsScreen* Instance(World& world) { return Of(world).instance.get(); }
    // Entering its state: the chests of this visit are laid out.
    static void Enter(World& world) {
        if (NineChestsScreen* chests = Instance(world)) chests->ShowScreen();
    }

    void ShowScreen();
    void HideScreen();
    void UnlockSomething(NineChestScreenButton& card);
    void WatchAdsForCoupons();
    void OnAdsEnd(bool success);
    Sequence OpenCoroutine();

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void ShowCoupons();
};

#pragma once
// The special skin offer on the way to the next level: one legendary brick
// skin for a rewarded advert. The player must look at it for three seconds
// before the close control appears.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

class Animator;
class Image;
class Label;

class SkinOfferScreen : public Behaviour {
  public:
    Ref<Animator> skinOfferAnimator;
    Ref<Image> offeredSkinImage;
    Ref<Label> closeOfferButton; // the label; its object is the control
    Ref<GameObject> unlockButton;

    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<SkinOfferScreen> instance;
    };
    static State& Of(World& world);

    // The entry of the offer state: false when no offer can be made now
    // (then the caller goes home).
    static bool Enter(World& world);
    static void OnSpecialOfferSkinUnlocked(World& world);
    void ShowCloseOfferButton();
    void CloseSkinOffer();
    void UnlockOfferedSkin();
    bool CloseShown() const;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void SetUp();
    GameObject* CloseControl() const;
    SequenceHandle closeTimer_ = 0;
};

#pragma once
// The special skin offer on the way to the next level: one legendary brick
// skin for a rewarded advert. The player must look at it for three seconds
// before the close control appears.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class Image;
class Label;

class SkinOfferScreen : public Behaviour {
  public:
    Ref<Animator> skinOfferAnimator;
    Ref<Image> offeredSkinImage;
    Ref<Label> closeOfferButton; // the label; its object is the control
    Ref<GameObject> unlockButton;

    static inline Ref<SkinOfferScreen> instance;
    // The entry of the offer state: false when no offer can be made now
    // (then the caller goes home).
    static bool Enter();
    static void OnSpecialOfferSkinUnlocked();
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

#pragma once
// One card of the nine-chests screen: opened once a visit for a coupon, it
// spins and shows the skin or the crystals it gave.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

struct BrickSkinProperties;
class Animator;
class AudioSource;
class Button;
class Image;
class Label;
class NineChestsScreen;

class NineChestScreenButton : public Behaviour {
  public:
    Ref<Image> skinImage;
    Ref<Label> crystalsText;
    Ref<Button> button;
    Ref<NineChestsScreen> nineChestsScreen;
    bool isClicked = false;
    bool isRotating = false;
    Ref<AudioSource> tickSource;
    Ref<AudioSource> prewarmSource;
    Ref<Animator> animator;

    void OnClick();
    Sequence OnClickCoroutine();
    void SoundOnOpen();
    void Unlock(const BrickSkinProperties& skin);
    void Unlock(int crystalsAmount);
    void Initialize();

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    Sequence CountCrystals(int amount);
    void PlayTick();
    void SetAngle(float degrees);
};

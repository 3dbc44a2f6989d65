#pragma once
// The free-skin gauge on the finish screen: every finished level fills it
// a step; when it is full a random locked skin is won and presented with an
// equip control.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

class Label;
class Slider;
class SkinStoreButton;

class FreeSkinGauge : public Behaviour {
  public:
    // What one finish won. TryUnlockFreeSkin's number alone cannot tell a
    // won brick skin 0 from "nothing" (both 0), nor "no skin could be
    // unlocked" (-1) from saw skin 1, so the gauge reads the unlocked lists.
    struct Win {
        enum class Kind { Nothing, Brick, Saw } kind = Kind::Nothing;
        int index = -1;
    };

    Ref<Slider> freeskinProgressSlider;
    Ref<Label> freeskinProgressPercentsText;
    Ref<SkinStoreButton> freeskinButton;
    Ref<GameObject> equipFreeSkinButton;
    Ref<GameObject> spotlight;
    Ref<GameObject> finishMainSubScreen;
    Ref<GameObject> finishNewSkinSubScreen;
    // The gauge itself: not shown at all once no ordinary skin is left to win.
    Ref<GameObject> gauge;

    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<FreeSkinGauge> instance;
    };
    static State& Of(World& world);

    // Starts the gauge sequence on the finish screen (nothing without one).
    // `advance` false shows the gauge as it stands: a finish that pays
    // nothing towards a skin (a daily's or a code level's) leaves it.
    static void Run(World& world, bool advance = true);
    // One step of the gauge through SkinManager::TryUnlockFreeSkin, with
    // what it unlocked.
    static Win Advance(World& world);
    void HideFreeskinOverlay();
    const Win& LastWin() const { return lastWin_; }

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    Sequence GaugeSequence(bool advance);
    void ShowPercent(float fraction, bool roundUp);
    void EquipWonSkin();
    Win lastWin_;
    SequenceHandle running_ = 0;
};

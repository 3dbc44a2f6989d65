#pragma once
// One skin tile: the skin's icon (locked or unlocked), its selection and
// new marks, a crystal or purchase price, and the click that selects the
// skin, buys it, asks for an advert or starts a purchase. The store shows
// nine on a page; the finish screen shows one for a won skin.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <array>

class Button;
class Image;
class Label;

class SkinStoreButton : public Behaviour {
  public:
    enum class ButtonType { Brick = 0, Saw = 1, Trail = 2 };

    // Raised after every UpdateButtonsAll (the store's lower panel listens).
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        // Raised after every store button was brought up to date.
        Event<> onButtonsUpdated;
    };
    static State& Of(World& world);

    ButtonType type = ButtonType::Brick;
    Ref<GameObject> root;
    Ref<Image> sr;
    Ref<Button> button;
    Ref<Image> skinIconRenderer;
    Rgba activeColor{1, 1, 1, 1};
    Rgba inactiveColor{0.8f, 0.82f, 0.86f, 1};
    bool isUnlocked = false;
    bool isInitialized = false;
    bool isClickable = false;
    int attachedSkinIndex = 0;
    std::string lockedSkinSprite;
    Ref<GameObject> newSkinIndicator;
    Ref<GameObject> selectedIndicator;
    Ref<GameObject> outlineImage;
    Ref<Label> costText;
    Ref<Label> skipsCountText;
    Ref<Label> iapCostText;

    int AttachedSkinID() const { return attachedSkinIndex; }
    bool IsSkinUnlocked() const { return isUnlocked; }

    void InitializeWithBrick(int index, bool clickable, bool setNativeSize);
    void InitializeWithSaw(int index, bool clickable);
    void InitializeWithTrail(int index, bool clickable);
    void ResetButton();
    void OnClick();
    void UpdateSkipsText();
    void UpdateNewSkinIndicator();
    void UpdateSelectedIndicator();
    static void UpdateSelectedIndicatorAll(World& world);
    static void UpdateButtonsAll(World& world, bool reinitialize);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void TakeParts();
    void InitializeWithSawOrTrail(ButtonType kind, int index, bool clickable);
    void SetInteractable(bool interactable);
    void ShowCost(int cost, bool locked);
    void BuyWithCrystals(int cost);
    bool created_ = false;
};

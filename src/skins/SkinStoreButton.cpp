/*
 * Fills a skin tile from SkinManager's data and turns its clicks into a selection, a crystal
 * purchase, a rewarded advert or a store purchase. The Initialize methods copy the index, kind and
 * unlock state into the tile, and the Update methods draw the marks and labels from those copies,
 * so a fresh copy has to come first. A crystal purchase ends in UpdateButtonsAll, which rebuilds
 * the tiles found in the world and raises onButtonsUpdated. A click that only selects redraws the
 * selection marks and this tile's new mark.
 */
#include "skins/SkinStoreButton.h"

#include "levels/MoneyManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/services/PurchaseStore.h"
#include "platform/storage/PrefsTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/SoundManager.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"
#include "skins/SkinScreenRequests.h"

#include <string>

namespace {

using Type = BrickSkinProperties::SkinType;

void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

template <class T> void ShowPart(const Ref<T>& part, bool shown) {
    if (T* p = part.get()) p->gameObject().SetActive(shown);
}

void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->SetText(text);
}

// The empty id is refused before the store is touched, and IsInitialised comes before the two
// product questions, so a store that is not ready is not asked about products.
bool PurchasableProduct(const World& world, const std::string& product) {
    if (product.empty()) return false;
    const PurchaseStore& store = PurchaseStore::Of(world);
    return store.IsInitialised() && store.HasProduct(product) && store.IsAvailableToPurchase(product);
}

} // namespace

void SkinStoreButton::Fields(FieldVisitor& v) {
    v.Field("root", root);
    v.Field("skinIconRenderer", skinIconRenderer);
    v.Field("activeColor", activeColor);
    v.Field("inactiveColor", inactiveColor);
    v.Field("lockedSkinSprite", lockedSkinSprite);
    v.Field("newSkinIndicator", newSkinIndicator);
    v.Field("selectedIndicator", selectedIndicator);
    v.Field("outlineImage", outlineImage);
    v.Field("costText", costText);
    v.Field("skipsCountText", skipsCountText);
    v.Field("iapCostText", iapCostText);
}

void SkinStoreButton::OnCreate() {
    TakeParts();
}

// Does its work once, guarded by created_, because an Initialize method or ResetButton may be
// called before OnCreate. Without the guard the second call would add another click listener, and
// one click would run OnClick twice.
void SkinStoreButton::TakeParts() {
    if (created_) return;
    created_ = true;
    if (!root) root = Ref<GameObject>(gameObject().Child(0));
    if (GameObject* r = root.get()) sr = Ref<Image>(r->Get<Image>());
    button = Ref<Button>(gameObject().Get<Button>());
    if (Button* b = button.get()) b->onClick.AddListener([this] { OnClick(); }, this);
}

void SkinStoreButton::OnDestroy() {
    if (Button* b = button.get()) b->onClick.RemoveListenersOf(this);
}

void SkinStoreButton::SetInteractable(bool interactable) {
    if (Button* b = button.get()) b->SetInteractable(interactable);
    if (Image* bg = sr.get()) bg->color = interactable ? activeColor : inactiveColor;
}

// Reads isClickable, so that flag must be set before the call. A locked skin at 500 shows "500" on
// a clickable tile; an unlocked skin, a cost of 0 or a tile that is not clickable hides the label.
void SkinStoreButton::ShowCost(int cost, bool locked) {
    const bool shown = isClickable && cost > 0 && locked;
    ShowPart(costText, shown);
    if (shown) SetLabel(costText, std::to_string(cost));
}

void SkinStoreButton::InitializeWithBrick(int index, bool clickable, bool /*setNativeSize*/) {
    TakeParts();
    type = ButtonType::Brick;
    attachedSkinIndex = index;
    const BrickSkinProperties skin = SkinManager::GetBrickSkinByIndex(world(), index);
    // An Empty record keeps the tile but hides its root. isInitialized is false, so OnClick
    // ignores the tile and the next UpdateButtonsAll tries to fill it again.
    if (skin.skinType == Type::Empty) {
        if (Button* b = button.get()) b->SetInteractable(false);
        Show(root, false);
        isInitialized = false;
        return;
    }
    Show(root, true);
    isUnlocked = SkinManager::IsBrickSkinUnlocked(world(), index);
    if (Image* icon = skinIconRenderer.get()) icon->sprite = isUnlocked ? skin.uiSprite : skin.uiLockedSprite;
    const bool boughtOtherwise = skin.skinType == Type::MeshSkin || skin.skinType == Type::SpecialOffer ||
                                 skin.skinType == Type::Premium;
    // Dimmed only when a skin with an index of 0 or more is locked, has no price and cannot be got
    // another way: a locked Normal skin with cost 0 is dimmed, a MeshSkin with cost 0 is not.
    const bool interactable = !(index >= 0 && !isUnlocked && skin.cost <= 0 && !boughtOtherwise);
    SetInteractable(interactable);
    UpdateSkipsText();
    UpdateNewSkinIndicator();
    UpdateSelectedIndicator();
    isInitialized = true;
    isClickable = clickable;
    // The mark asks whether the tile is initialised: a first initialisation
    // must show it too.
    UpdateSelectedIndicator();
    ShowCost(skin.cost, !isUnlocked);
    const std::string product = SkinManager::GetIAPID(world(), index);
    // The price label needs a locked SpecialOffer whose product can be bought now. Otherwise it is
    // hidden, which also clears a price left by the tile's previous skin.
    const bool priced =
        !isUnlocked && skin.skinType == Type::SpecialOffer && PurchasableProduct(world(), product);
    ShowPart(iapCostText, priced);
    if (priced) SetLabel(iapCostText, PurchaseStore::Of(world()).LocalizedPriceText(product));
}

void SkinStoreButton::InitializeWithSaw(int index, bool clickable) {
    InitializeWithSawOrTrail(ButtonType::Saw, index, clickable);
}

void SkinStoreButton::InitializeWithTrail(int index, bool clickable) {
    InitializeWithSawOrTrail(ButtonType::Trail, index, clickable);
}

// Saws and trails differ here only in the SkinManager calls that read them, so the few values
// needed are copied out and the rest is shared.
void SkinStoreButton::InitializeWithSawOrTrail(ButtonType kind, int index, bool clickable) {
    TakeParts();
    type = kind;
    attachedSkinIndex = index;
    std::string sprite, lockedSprite;
    int cost = 0;
    if (kind == ButtonType::Saw) {
        const SawSkinProperties skin = SkinManager::GetSawSkinByIndex(world(), index);
        sprite = skin.uiSprite, lockedSprite = skin.uiLockedSprite, cost = skin.cost;
        isUnlocked = SkinManager::IsSawSkinUnlocked(world(), index);
    } else {
        const TrailSkinProperties skin = SkinManager::GetTrailSkinByIndex(world(), index);
        sprite = skin.uiSprite, lockedSprite = skin.uiLockedSprite, cost = skin.cost;
        isUnlocked = SkinManager::IsTrailSkinUnlocked(world(), index);
    }
    Show(root, true);
    if (Image* icon = skinIconRenderer.get()) icon->sprite = isUnlocked ? sprite : lockedSprite;
    // A negative index passes without a price. A locked saw or trail needs a cost above 0, since
    // crystals are the one way OnClick offers to get it.
    SetInteractable(index < 0 || isUnlocked || cost > 0);
    UpdateSkipsText();
    UpdateNewSkinIndicator();
    UpdateSelectedIndicator();
    isInitialized = true;
    isClickable = clickable;
    UpdateSelectedIndicator();
    ShowCost(cost, !isUnlocked);
    // The same tile may have shown a product price as a brick, so the label is hidden when it
    // turns into a saw or trail.
    ShowPart(iapCostText, false);
}

void SkinStoreButton::ResetButton() {
    TakeParts();
    attachedSkinIndex = -1;
    if (Button* b = button.get()) b->SetInteractable(false);
    if (Image* icon = skinIconRenderer.get()) icon->sprite = lockedSkinSprite;
    isInitialized = false;
    isClickable = false;
}

void SkinStoreButton::UpdateSkipsText() {
    if (type != ButtonType::Brick) return;
    const BrickSkinProperties skin = SkinManager::GetBrickSkinByIndex(world(), attachedSkinIndex);
    // A locked MeshSkin with 2 skips shows "x2"; with 0 skips, once unlocked, or for another skin
    // type the label is hidden. isUnlocked is the tile's own copy, so it has to be fresh by now.
    const bool hidden = isUnlocked || skin.skinType != Type::MeshSkin || TimedAds::SkipsCount(world()) <= 0;
    ShowPart(skipsCountText, !hidden);
    if (!hidden) SetLabel(skipsCountText, "x" + std::to_string(TimedAds::SkipsCount(world())));
}

void SkinStoreButton::UpdateNewSkinIndicator() {
    bool isNew = false;
    switch (type) {
    case ButtonType::Brick:
        isNew = SkinManager::IsNewBrick(world(), attachedSkinIndex);
        break;
    case ButtonType::Saw:
        isNew = SkinManager::IsNewSaw(world(), attachedSkinIndex);
        break;
    case ButtonType::Trail:
        isNew = SkinManager::IsNewTrail(world(), attachedSkinIndex);
        break;
    }
    Show(newSkinIndicator, isNew);
}

void SkinStoreButton::UpdateSelectedIndicator() {
    if (GameObject* mark = selectedIndicator.get()) {
        bool selected = false;
        if (isInitialized && isUnlocked) {
            const int i = attachedSkinIndex;
            switch (type) {
            case ButtonType::Saw:
                selected = SkinManager::ActiveSawSkin(world()) == i;
                break;
            case ButtonType::Trail:
                selected = SkinManager::ActiveTrailSkin(world()) == i;
                break;
            case ButtonType::Brick:
                // Mesh skins are matched by their negated number: with ActiveMeshSkin at 3, the
                // tile with index -3 is marked.
                selected = SkinManager::ActiveBrickSkin(world()) == i ||
                           (i < 0 && i != SkinManager::ActiveBrickSkin(world()) &&
                            i == -SkinManager::ActiveMeshSkin(world()));
                break;
            }
        }
        mark->SetActive(selected);
    }
    // The outline is the reverse of the mark as it is seen, not of `selected`: ActiveInHierarchy
    // is false while a parent is hidden. The tile has to be active before this runs, or a selected
    // one gets its outline too.
    const GameObject* mark = selectedIndicator.get();
    Show(outlineImage, !(mark && mark->ActiveInHierarchy()));
}

// A balance equal to the cost is enough: 500 crystals buy a skin at 500 and leave 0. A cost of 0
// or less means the skin is not sold for crystals, and the method returns before anything is
// written.
void SkinStoreButton::BuyWithCrystals(int cost) {
    if (cost <= 0 || MoneyManager::Crystals(world()) < cost) return;
    const PrefsTransaction together(
        Prefs::Of(world())); // the crystals spent and the skin they bought land in one commit
    MoneyManager::SetCrystals(world(), MoneyManager::Crystals(world()) - cost);
    const int index = attachedSkinIndex;
    switch (type) {
    case ButtonType::Brick:
        SkinManager::UnlockBrickByIndex(world(), index);
        SkinManager::SelectBrickSkin(world(), index, true);
        break;
    case ButtonType::Saw:
        SkinManager::UnlockSawByIndex(world(), index);
        SkinManager::SelectSawSkin(world(), index, true);
        break;
    case ButtonType::Trail:
        SkinManager::UnlockTrailByIndex(world(), index);
        SkinManager::SelectTrailSkin(world(), index, true);
        break;
    }
    // Must follow the unlock and the selection, since the rebuild reads both back from
    // SkinManager. reinitialize is true because initialised tiles would otherwise keep their old
    // isUnlocked.
    UpdateButtonsAll(world(), true);
    world().System<SkinScreenRequests>().onCrystalsSpent.Raise();
}

void SkinStoreButton::OnClick() {
    if (!isInitialized || !isClickable) return;
    const int index = attachedSkinIndex;
    if (type != ButtonType::Brick) {
        const bool saw = type == ButtonType::Saw;
        if (isUnlocked) {
            if (saw)
                SkinManager::SelectSawSkin(world(), index, true);
            else
                SkinManager::SelectTrailSkin(world(), index, true);
            // Moving the selection changes two tiles, the old one and this one, so the mark is
            // redrawn on all tiles found; the new mark concerns just this one.
            UpdateSelectedIndicatorAll(world());
            UpdateNewSkinIndicator();
        } else {
            BuyWithCrystals(saw ? SkinManager::GetSawSkinByIndex(world(), index).cost
                                : SkinManager::GetTrailSkinByIndex(world(), index).cost);
        }
    } else if (isUnlocked) {
        // The default skin's tile wears it; selecting it would change nothing
        // while another skin is worn.
        if (index == -1)
            SkinManager::EquipBrickSkin(world(), index, true);
        else
            SkinManager::SelectBrickSkin(world(), index, true);
        UpdateSelectedIndicatorAll(world());
        UpdateNewSkinIndicator();
    } else {
        // With the flag down the guard above drops further clicks, and the next UpdateButtonsAll
        // rebuilds the tile even without reinitialize, so an unlock that comes later from an
        // advert or a purchase is picked up.
        isInitialized = false;
        const BrickSkinProperties skin = SkinManager::GetBrickSkinByIndex(world(), index);
        if (skin.skinType == Type::Premium) {
            world().System<SkinScreenRequests>().onPurchaseStoreWanted.Raise();
        } else if (skin.skinType == Type::MeshSkin) {
            TimedAds::ShowRewardedToUnlockSkin(world(), index);
        }
        if (skin.skinType == Type::SpecialOffer) {
            const std::string product = SkinManager::GetIAPID(world(), index);
            if (PurchasableProduct(world(), product)) PurchaseStore::Of(world()).InitiatePurchase(product);
        } else {
            BuyWithCrystals(skin.cost);
        }
    }
    SoundManager::PlaySound(world(), SoundManager::Sound::Hit);
}

SkinStoreButton::State& SkinStoreButton::Of(World& world) {
    return world.System<State>();
}

void SkinStoreButton::UpdateButtonsAll(World& world, bool reinitialize) {
    for (SkinStoreButton* b : world.FindAll<SkinStoreButton>()) {
        // Without reinitialize an initialised tile gets only the three Update calls below and
        // keeps its cached isUnlocked, so pass true after an unlock. The tile's own index and
        // isClickable are handed back in, so a rebuild keeps its skin and its mode.
        if (!b->isInitialized || reinitialize) {
            switch (b->type) {
            case ButtonType::Brick:
                b->InitializeWithBrick(b->attachedSkinIndex, b->isClickable, false);
                break;
            case ButtonType::Saw:
                b->InitializeWithSaw(b->attachedSkinIndex, b->isClickable);
                break;
            case ButtonType::Trail:
                b->InitializeWithTrail(b->attachedSkinIndex, b->isClickable);
                break;
            }
        }
        b->UpdateSelectedIndicator();
        b->UpdateSkipsText();
        b->UpdateNewSkinIndicator();
    }
    Of(world).onButtonsUpdated.Raise();
}

void SkinStoreButton::UpdateSelectedIndicatorAll(World& world) {
    for (SkinStoreButton* b : world.FindAll<SkinStoreButton>())
        b->UpdateSelectedIndicator();
}

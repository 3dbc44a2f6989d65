#pragma once
// The skin store: three tabs (bricks, saws, trails), nine skins a page with
// page dots, a lower panel that sells a random skin of the page or says how
// its skins are won, a rewarded advert for crystals, the roulette that
// reveals a random unlock, and the chest panel that reveals a skin won by an
// advert. While it is open the demo board "Store Scene" plays behind it.
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <array>
#include <string>
#include <vector>

class AudioSource;
class Animator;
class Button;
class Image;
class Label;
class SkinStoreButton;

class StoreScreen : public Behaviour {
  public:
    enum class StoreTab { BricksTab = 0, SawsTab = 1, TrailsTab = 2 };
    static constexpr const char* kStoreScene = "Store Scene";

    std::vector<int> costs{500, 1500, 1500, 1500, 1500, 1500};
    std::vector<int> sawCosts{600, 900, 1200, 1500, 2000};
    std::vector<int> trailCosts{500, 500, 500, 500};
    // Of SkinStoreButton: 4..12 are the page slots, 0 the tab's default skin.
    std::vector<Ref<GameObject>> buttons;
    Ref<GameObject> blobsPanel;
    TemplateRef pageBlobButton;
    Ref<Button> equipButtonChestScreen;
    Ref<Button> bricksTabButton, sawsTabButton, trailsTabButton;
    Ref<GameObject> root;
    std::vector<Ref<GameObject>> blobs;
    Rgba blobActiveColor{1, 1, 1, 1};
    Rgba blobInactiveColor{1, 1, 1, 0.45f};
    // The tab buttons' tint: the tab shown and the others.
    Rgba tabActiveColor{1, 1, 1, 1};
    Rgba tabInactiveColor{0.7f, 0.72f, 0.8f, 1};
    int currentPage = -1;
    int adsOnlyPages = 1;
    int lastPage = 0;
    Ref<Button> unlockRandomButton;
    Ref<Button> getCrystalsAdsButton;
    Ref<Label> unlockRandomText;
    Ref<Label> noteText;
    Ref<Label> titleText;
    SequenceHandle pageRoutine = 0;
    bool rouletteRoutineRunning = false;
    Ref<GameObject> chestScreen;
    Ref<Image> chestSkin;
    Ref<GameObject> rouletteIndicator;
    Ref<AudioSource> tickSource;
    StoreTab currentTab = StoreTab::BricksTab;
    // Scene wiring: the back button and the store's own swipe detector.
    Ref<Button> backButton;
    Ref<GameObject> swipeDetector;

    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<StoreScreen> instance;
    };
    static State& Of(World& world);

    static StoreScreen* Instance(World& world) { return Of(world).instance.get(); }
    static int CurrentPage(World& world) { return Instance(world) ? Instance(world)->currentPage : -1; }
    // Open: the root is shown (the dump reports tab and page only then).
    bool IsOpen() const;

    void ShowStore();
    void HideStore();
    void SetTab(int tab);
    void SetPage(int index, bool force);
    void OnSwipe(Vec2 direction);
    void UnlockRandomOnPage(bool spendCrystals);
    void UpdateLowerPanel();
    void UpdateButtons();
    static void OnNewSkinOpened(World& world, int index);
    static void ShowChestScreenStatic(World& world, int index);
    void ShowChestScreen(int index);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    SkinStoreButton* Tile(std::size_t i) const;
    int SkinCount() const;
    const std::vector<int>& TabCosts() const;
    int CostOnPage() const;
    void ShowDefaultTile();
    void SetSlotsAlpha(float alpha);
    void FadeSlots(float alpha, float seconds);
    void ShowRandomButton(bool shown);
    void ShowNote(const std::string& text);
    Sequence ApplySkinsNextFrame();
    Sequence DemoMoves();
    Sequence PageTransition(int page);
    Sequence Roulette(int index);
    Sequence Hide();
    SequenceHandle demoMoves_ = 0;
};

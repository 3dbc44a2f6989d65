/*
 * Runs the skin store: three tabs of skins in pages of nine tiles, the panel below them with its
 * random purchase, and the chest panel. SetTab rebuilds the page dots and goes on to SetPage,
 * which updates the lower panel and starts PageTransition; that refills the tiles once the old
 * ones have faded. A random purchase unlocks the skin first and then plays Roulette, during which
 * rouletteRoutineRunning blocks changes of tab and page. Tile updates come back through
 * onButtonsUpdated, which redraws the lower panel. Static callers find the screen through the
 * instance held in State.
 */
#include "skins/StoreScreen.h"

#include "board/Board.h"
#include "board/SwipeDirection.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/storage/PrefsTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/CrossFadeExtensions.h"
#include "presentation/LocalizationManager.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"
#include "skins/SkinScreenRequests.h"
#include "skins/SkinStoreButton.h"

namespace {

constexpr std::size_t kDefaultTile = 0;
// Entries 4 to 12 of `buttons` are the nine page slots and entry 0 is the fixed default tile; a
// shorter list is allowed, as the loops and Tile check the size. The page arithmetic below writes
// 9 as a plain number, so it has to change together with kSlots.
constexpr std::size_t kFirstSlot = 4;
constexpr std::size_t kSlots = 9;

// `owner` is the tag by which Unlisten later removes the callback, so OnDestroy can drop the
// lambdas that captured `this` without keeping a handle to each.
void Listen(const Ref<Button>& button, const void* owner, std::function<void()> fn) {
    if (Button* b = button.get()) b->onClick.AddListener(std::move(fn), owner);
}

void Unlisten(const Ref<Button>& button, const void* owner) {
    if (Button* b = button.get()) b->onClick.RemoveListenersOf(owner);
}

void ShowObject(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->SetText(text);
}

// Puts `mark` over `target` as the player sees them: both are UI elements,
// so their places are canvas rectangles, not the objects' world positions.
void CentreOver(GameObject& mark, const GameObject& target) {
    RectTransform* markRect = mark.Get<RectTransform>();
    const RectTransform* targetRect = target.Get<RectTransform>();
    if (!markRect || !targetRect) return;
    // The target's centre is taken in canvas space and brought into the space of the mark's
    // parent, where PlaceInParent is given a corner and a size: centre (300, 200) with a 100 by 80
    // mark gives (250, 160, 100, 80).
    const Vec2 centre = targetRect->CanvasBounds().Center();
    const RectTransform* parent = markRect->ParentRectTransform();
    const glm::mat3 toCanvas = parent ? parent->ToCanvas() : glm::mat3(1.0f);
    // A parent scaled to zero has no inverse, and using one would give a meaningless position; the
    // mark then stays where it was.
    if (std::abs(glm::determinant(toCanvas)) < 1e-9f) return;
    const Vec2 inParent(glm::inverse(toCanvas) * glm::vec3(centre, 1));
    const Vec2 size = markRect->Rect().Size();
    markRect->PlaceInParent({inParent.x - size.x / 2, inParent.y - size.y / 2, size.x, size.y});
}

// The page title: the rarity of a brick page; the saw and trail tabs are
// one kind each, so they are named after their tab.
const char* TitleKey(StoreScreen::StoreTab tab, int page) {
    switch (tab) {
    case StoreScreen::StoreTab::SawsTab:
        return "store_tab_saws";
    case StoreScreen::StoreTab::TrailsTab:
        return "store_tab_trails";
    case StoreScreen::StoreTab::BricksTab:
        break;
    }
    if (page == 0) return "store_rarity_common";
    if (page == 1) return "store_rarity_rare";
    return "store_rarity_legendary";
}

} // namespace

StoreScreen::State& StoreScreen::Of(World& world) {
    return world.System<State>();
}

void StoreScreen::Fields(FieldVisitor& v) {
    v.Field("buttons", buttons);
    v.Field("blobsPanel", blobsPanel);
    v.Field("pageBlobButton", pageBlobButton);
    v.Field("equipButtonChestScreen", equipButtonChestScreen);
    v.Field("bricksTabButton", bricksTabButton);
    v.Field("sawsTabButton", sawsTabButton);
    v.Field("trailsTabButton", trailsTabButton);
    v.Field("blobActiveColor", blobActiveColor);
    v.Field("blobInactiveColor", blobInactiveColor);
    v.Field("tabActiveColor", tabActiveColor);
    v.Field("tabInactiveColor", tabInactiveColor);
    v.Field("unlockRandomButton", unlockRandomButton);
    v.Field("getCrystalsAdsButton", getCrystalsAdsButton);
    v.Field("unlockRandomText", unlockRandomText);
    v.Field("noteText", noteText);
    v.Field("titleText", titleText);
    v.Field("chestScreen", chestScreen);
    v.Field("chestSkin", chestSkin);
    v.Field("rouletteIndicator", rouletteIndicator);
    v.Field("tickSource", tickSource);
    v.Field("backButton", backButton);
    v.Field("swipeDetector", swipeDetector);
}

void StoreScreen::OnCreate() {
    State& s = Of(world());
    s.instance = Ref<StoreScreen>(this);
    root = Ref<GameObject>(gameObject().Child(0));
    // The event lives in a per-world system that can outlast this screen, so OnDestroy has to take
    // the listener off again.
    SkinStoreButton::Of(world()).onButtonsUpdated.AddListener([this] { UpdateLowerPanel(); }, this);
    // SetTab casts these numbers to StoreTab, so they must match the enum's values.
    Listen(bricksTabButton, this, [this] { SetTab(0); });
    Listen(sawsTabButton, this, [this] { SetTab(1); });
    Listen(trailsTabButton, this, [this] { SetTab(2); });
    Listen(unlockRandomButton, this, [this] { UnlockRandomOnPage(true); });
    Listen(backButton, this, [this] { HideStore(); });
    Listen(getCrystalsAdsButton, this, [this] {
        if (TimedAds* ads = TimedAds::Instance(world())) ads->ShowRewarded("store_get250");
    });
    if (GameObject* d = swipeDetector.get())
        if (SwipeDirection* swipes = d->Get<SwipeDirection>())
            swipes->onSwipe.AddListener([this](Vec2 direction) { OnSwipe(direction); }, this);
}

void StoreScreen::OnDestroy() {
    SkinStoreButton::Of(world()).onButtonsUpdated.RemoveListenersOf(this);
    // equipButtonChestScreen is in the list although OnCreate does not touch it: ShowChestScreen
    // adds its listener, with the same owner.
    for (const Ref<Button>* b : {&bricksTabButton, &sawsTabButton, &trailsTabButton, &unlockRandomButton,
                                 &backButton, &getCrystalsAdsButton, &equipButtonChestScreen})
        Unlisten(*b, this);
    if (GameObject* d = swipeDetector.get())
        if (SwipeDirection* swipes = d->Get<SwipeDirection>()) swipes->onSwipe.RemoveListenersOf(this);
}

// Stays true through the closing fade, since Hide switches the root off only after its wait.
bool StoreScreen::IsOpen() const {
    const GameObject* r = root.get();
    return r && r->ActiveInHierarchy();
}

SkinStoreButton* StoreScreen::Tile(std::size_t i) const {
    if (i >= buttons.size()) return nullptr;
    GameObject* o = buttons[i].get();
    return o ? o->Get<SkinStoreButton>() : nullptr;
}

int StoreScreen::SkinCount() const {
    switch (currentTab) {
    case StoreTab::SawsTab:
        return SkinManager::SawSkinsCount(world());
    case StoreTab::TrailsTab:
        return SkinManager::TrailSkinsCount(world());
    default:
        return SkinManager::BrickSkinsCount(world());
    }
}

const std::vector<int>& StoreScreen::TabCosts() const {
    switch (currentTab) {
    case StoreTab::SawsTab:
        return sawCosts;
    case StoreTab::TrailsTab:
        return trailCosts;
    default:
        return costs;
    }
}

// A page without a price in its list (content with more pages than prices)
// cannot be sold at random: its button stays hidden.
int StoreScreen::CostOnPage() const {
    // -1 stands for no price, while 0 is a valid price, so callers test for a negative value.
    const std::vector<int>& list = TabCosts();
    if (currentPage < 0 || currentPage >= static_cast<int>(list.size())) return -1;
    return list[static_cast<std::size_t>(currentPage)];
}

void StoreScreen::SetSlotsAlpha(float alpha) {
    for (std::size_t k = 0; k < kSlots; ++k)
        if (GameObject* o = kFirstSlot + k < buttons.size() ? buttons[kFirstSlot + k].get() : nullptr)
            CrossFadeExtensions::SetAlphaRecursively(*o, alpha);
}

void StoreScreen::FadeSlots(float alpha, float seconds) {
    for (std::size_t k = 0; k < kSlots; ++k)
        if (GameObject* o = kFirstSlot + k < buttons.size() ? buttons[kFirstSlot + k].get() : nullptr)
            CrossFadeExtensions::CrossFadeAlphaRecursively(*o, alpha, seconds, false);
}

// ---- Opening and closing ----------------------------------------------------------------

void StoreScreen::ShowStore() {
    world().RequestSceneLoad(kStoreScene);
    StartSequence(ApplySkinsNextFrame());
    // A second ShowStore without a hide in between would otherwise leave two demo loops moving the
    // board.
    StopSequence(demoMoves_);
    demoMoves_ = StartSequence(DemoMoves());
    ShowObject(root.get(), true);
    SetSlotsAlpha(0);
    // Dots are there once a tab has been built, so a reopened store keeps its tab and goes back to
    // page 0; force is needed because page 0 may already be current. With no dots yet, the bricks
    // tab is built.
    if (!blobs.empty()) {
        ShowDefaultTile(); // the choice may have changed since the store was last open
        SetPage(0, true);
    } else {
        SetTab(0);
    }
}

Sequence StoreScreen::ApplySkinsNextFrame() {
    co_await NextFrame();
    SkinManager::ApplySkins(world(), true);
}

Sequence StoreScreen::DemoMoves() {
    static constexpr Brick::Direction kOrder[] = {Brick::Direction::Right, Brick::Direction::Down,
                                                  Brick::Direction::Left, Brick::Direction::Up};
    co_await Seconds(1.5);
    // Has no end of its own: it goes right, down, left, up, and right again at i = 4, until
    // HideStore or a new ShowStore stops the sequence.
    for (std::size_t i = 0;; ++i) {
        // Without the turn events: the demo board's moves are no turns of the
        // level behind the store, whose limit would otherwise fail it.
        world().System<Board>().MoveBricks(kOrder[i % 4], false);
        co_await Seconds(1.5);
    }
}

void StoreScreen::HideStore() {
    StopSequence(demoMoves_);
    demoMoves_ = 0;
    StartSequence(Hide());
}

Sequence StoreScreen::Hide() {
    FadeSlots(0, 0.25f);
    // The wait equals the fade time, so the tiles have faded before the root is switched off and
    // onStoreHidden is raised.
    co_await RealSeconds(0.25);
    ShowObject(root.get(), false);
    world().System<SkinScreenRequests>().onStoreHidden.Raise();
}

// ---- Tabs and pages -----------------------------------------------------------------------

void StoreScreen::SetTab(int tab) {
    // Roulette holds tile pointers and the index it must land on, both belonging to the page on
    // show; another tab would refill those tiles under it.
    if (rouletteRoutineRunning) return;
    currentTab = static_cast<StoreTab>(std::clamp(tab, 0, 2));
    const std::pair<const Ref<Button>*, StoreTab> tabs[] = {{&bricksTabButton, StoreTab::BricksTab},
                                                            {&sawsTabButton, StoreTab::SawsTab},
                                                            {&trailsTabButton, StoreTab::TrailsTab}};
    for (const auto& [button, kind] : tabs)
        if (Button* b = button->get()) {
            b->SetInteractable(kind != currentTab);
            // The tab shown is the bright one; the others wait, dimmed.
            if (Image* look = b->gameObject().Get<Image>())
                look->color = kind == currentTab ? tabActiveColor : tabInactiveColor;
        }
    if (GameObject* panel = blobsPanel.get()) {
        // The loop walks a copy, since destroying a dot can change the panel's own list of
        // children.
        const std::vector<GameObject*> old = panel->Children();
        for (GameObject* dot : old)
            world().DestroyImmediate(*dot);
    }
    blobs.clear();
    // Rounds up to whole pages: 18 skins give 2, 19 give 3, and none gives 0 and so no dots.
    const int pages = (SkinCount() + 8) / 9;
    adsOnlyPages = 0;
    lastPage = pages - 1;
    for (int i = 0; i < pages && blobsPanel && !pageBlobButton.empty(); ++i) {
        GameObject* dot = world().Instantiate(pageBlobButton.name, blobsPanel.get());
        if (!dot) break;
        blobs.push_back(Ref<GameObject>(dot));
        if (Button* b = dot->Get<Button>()) b->onClick.AddListener([this, i] { SetPage(i, false); }, this);
    }
    ShowDefaultTile();
    SetSlotsAlpha(0);
    SetPage(0, true);
}

// Bricks and trails can be worn as they come (index -1), which no page
// holds: the first fixed tile shows that choice. Saw 0 is a page's own.
void StoreScreen::ShowDefaultTile() {
    SkinStoreButton* tile = Tile(kDefaultTile);
    if (!tile) return;
    tile->gameObject().SetActive(currentTab != StoreTab::SawsTab);
    if (currentTab == StoreTab::BricksTab) tile->InitializeWithBrick(-1, true, true);
    if (currentTab == StoreTab::TrailsTab) tile->InitializeWithTrail(-1, true);
}

void StoreScreen::SetPage(int index, bool force) {
    if (rouletteRoutineRunning) return;
    if (index == currentPage && !force) return;
    // Paging wraps round. With adsOnlyPages at 0 and lastPage at 2, page 3 becomes 0 and page -1
    // becomes 2.
    if (index > lastPage) index = -adsOnlyPages;
    if (index < -adsOnlyPages) index = lastPage;
    SetText(titleText, LocalizationManager::GetLocalizedString(world(), TitleKey(currentTab, index)));
    currentPage = index;
    UpdateLowerPanel();
    // A quick second page change would otherwise leave two transitions writing to the same dots
    // and tiles.
    StopSequence(pageRoutine);
    pageRoutine = StartSequence(PageTransition(index));
    ShowObject(rouletteIndicator.get(), false);
}

Sequence StoreScreen::PageTransition(int page) {
    FadeSlots(0, 0.25f);
    for (std::size_t i = 0; i < blobs.size(); ++i)
        if (GameObject* dot = blobs[i].get())
            if (Image* image = dot->Get<Image>())
                image->color =
                    static_cast<int>(i) - adsOnlyPages == page ? blobActiveColor : blobInactiveColor;
    auto target = [&](std::size_t i) { return static_cast<int>(i) - adsOnlyPages == page ? 1.3f : 1.0f; };
    // Eases the dots and at the same time waits out the fade, so the tiles change while they
    // cannot be seen. Each step closes a tenth of the gap; with a step of 0.02 s, 13 steps would
    // still leave about a quarter of it, which is why the exact scale is set afterwards.
    for (float t = 0; t < 0.25f; t += Time::PhysicsStep()) {
        for (std::size_t i = 0; i < blobs.size(); ++i)
            if (GameObject* dot = blobs[i].get())
                dot->localScale += (Vec3(target(i)) - dot->localScale) * 0.1f;
        co_await NextPhysicsStep();
    }
    for (std::size_t i = 0; i < blobs.size(); ++i)
        if (GameObject* dot = blobs[i].get()) dot->localScale = Vec3(target(i));
    const int count = SkinCount();
    for (std::size_t k = 0; k < kSlots; ++k) {
        SkinStoreButton* tile = Tile(kFirstSlot + k);
        if (!tile) continue;
        const int index = 9 * page + static_cast<int>(k);
        // The last page may be partly filled: with 20 skins on page 2, 20 - 18 leaves 2, so slots
        // 0 and 1 show skins 18 and 19 and the other seven are hidden.
        if (static_cast<int>(k) >= count - 9 * page || index < 0) {
            tile->gameObject().SetActive(false);
            continue;
        }
        // Must come before the Initialize call: UpdateSelectedIndicator reads whether the mark is
        // active in the hierarchy.
        tile->gameObject().SetActive(true);
        switch (currentTab) {
        case StoreTab::BricksTab:
            tile->InitializeWithBrick(index, true, true);
            break;
        case StoreTab::SawsTab:
            tile->InitializeWithSaw(index, true);
            break;
        case StoreTab::TrailsTab:
            tile->InitializeWithTrail(index, true);
            break;
        }
        CrossFadeExtensions::CrossFadeAlphaRecursively(tile->gameObject(), 1, 0.5f, false);
    }
}

void StoreScreen::OnSwipe(Vec2 direction) {
    if (direction.x < 0)
        SetPage(currentPage + 1, false);
    else if (direction.x > 0)
        SetPage(currentPage - 1, false);
}

// ---- The lower panel ----------------------------------------------------------------------

void StoreScreen::ShowRandomButton(bool shown) {
    if (Button* b = unlockRandomButton.get()) b->gameObject().SetActive(shown);
}

// A note takes the place of the random purchase, so the button goes when the note comes;
// offerRandom below hides the note in turn.
void StoreScreen::ShowNote(const std::string& text) {
    SetText(noteText, text);
    if (Label* l = noteText.get()) l->gameObject().SetActive(true);
    ShowRandomButton(false);
}

// Runs on page changes and after each UpdateButtonsAll. It asks SkinManager and the balance
// directly, so it does not depend on the tiles having been refilled yet.
void StoreScreen::UpdateLowerPanel() {
    const int price = CostOnPage();
    auto offerRandom = [&](bool anyLeft) {
        if (Label* l = noteText.get()) l->gameObject().SetActive(false);
        // A missing price (-1) is written as 0, but the button is then hidden. At a price of 500
        // with 300 crystals the button can be shown but not pressed.
        SetText(unlockRandomText, std::to_string(std::max(price, 0)));
        ShowRandomButton(anyLeft && price >= 0);
        if (Button* b = unlockRandomButton.get())
            b->SetInteractable(price >= 0 && MoneyManager::Crystals(world()) >= price);
    };
    using Type = BrickSkinProperties::SkinType;
    switch (currentTab) {
    case StoreTab::SawsTab:
        offerRandom(SkinManager::GetStillLockedSawSkinsByPage(world(), currentPage) > 1);
        break;
    case StoreTab::TrailsTab:
        offerRandom(SkinManager::GetStillLockedTrailSkinsByPage(world(), currentPage) > 1);
        break;
    case StoreTab::BricksTab:
        // The first skin of a page decides for the whole page, so a brick page is expected to hold
        // one kind: page 2 is judged by skin 18.
        switch (SkinManager::GetBrickSkinByIndex(world(), 9 * currentPage).skinType) {
        case Type::Normal:
        case Type::SpecialSkin:
            offerRandom(SkinManager::GetStillLockedBrickSkinsByPage(world(), currentPage) > 0);
            break;
        case Type::SpecialOffer:
            ShowNote(LocalizationManager::GetLocalizedString(world(), "store_note_specialoffers"));
            break;
        case Type::Empty:
            ShowNote(LocalizationManager::GetLocalizedString(world(), "store_note_premium"));
            break;
        case Type::MeshSkin:
            ShowNote(LocalizationManager::GetLocalizedString(world(), "store_note_meshskins"));
            break;
        case Type::Premium:
            break;
        }
        break;
    }
    const Label* note = noteText.get();
    // ActiveSelf ignores hidden parents, so the answer is the same when an update arrives while
    // the store is closed.
    const bool noteShown = note && note->gameObject().ActiveSelf();
    if (Button* ads = getCrystalsAdsButton.get())
        ads->gameObject().SetActive(!noteShown && TimedAds::IsRewardedVideoAvailable(world()));
}

void StoreScreen::UpdateButtons() {
    SkinStoreButton::UpdateButtonsAll(world(), false);
}

// ---- Random unlocks and the roulette ------------------------------------------------------

void StoreScreen::UnlockRandomOnPage(bool spendCrystals) {
    const int price = CostOnPage();
    if (price < 0) return;
    if (spendCrystals && MoneyManager::Crystals(world()) < price) return;
    const PrefsTransaction together(
        Prefs::Of(world())); // the crystals spent and the skin they bought land in one commit
    if (spendCrystals) MoneyManager::SetCrystals(world(), MoneyManager::Crystals(world()) - price);
    world().System<SkinScreenRequests>().onCrystalsSpent.Raise();
    // The unlock itself happens here, at once, and the roulette only plays out the result, so the
    // skin does not depend on the show reaching its end.
    switch (currentTab) {
    case StoreTab::BricksTab:
        OnNewSkinOpened(world(), SkinManager::UnlockRandomBrickSkin(world(), currentPage));
        break;
    case StoreTab::SawsTab:
        OnNewSkinOpened(world(), SkinManager::UnlockRandomSawSkin(world(), currentPage));
        break;
    case StoreTab::TrailsTab:
        OnNewSkinOpened(world(), SkinManager::UnlockRandomTrailSkin(world(), currentPage));
        break;
    }
}

void StoreScreen::OnNewSkinOpened(World& world, int index) {
    State& s = Of(world);
    if (index < 0 || !s.instance) return;
    s.instance->StartSequence(s.instance->Roulette(index));
}

Sequence StoreScreen::Roulette(int index) {
    rouletteRoutineRunning = true;
    ShowRandomButton(false);
    // The tiles still hold the isUnlocked they had before the purchase, so the new skin's tile is
    // among the candidates. A rebuild before this point would take it out, and the show could not
    // land on it.
    std::vector<SkinStoreButton*> candidates;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (SkinStoreButton* tile = Tile(i);
            tile && tile->gameObject().ActiveInHierarchy() && !tile->IsSkinUnlocked())
            candidates.push_back(tile);
    if (candidates.empty()) {
        // The flag has to be cleared on this early way out too, or tabs and pages would stay
        // blocked.
        rouletteRoutineRunning = false;
        co_return;
    }
    GameObject* indicator = rouletteIndicator.get();
    auto pointAt = [&](SkinStoreButton& tile) {
        if (!indicator) return;
        CentreOver(*indicator, tile.gameObject());
        indicator->SetActive(true);
        if (AudioSource* tick = tickSource.get()) tick->Play();
    };
    // The flashes speed up: each lasts two thirds of the one before, from 0.5 s down to about 0.03
    // s. That makes 8 flashes and, with a pause of half a flash after each, a little over 2
    // seconds.
    for (double t = 0.5; t > 0.025; t /= 1.5) {
        pointAt(*candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))]);
        co_await Seconds(t);
        ShowObject(indicator, false);
        co_await Seconds(t / 2);
    }
    SkinStoreButton* target = nullptr;
    for (SkinStoreButton* tile : candidates)
        if (tile->AttachedSkinID() == index) {
            target = tile;
            break;
        }
    if (target) {
        for (int tick = 0; tick < 3; ++tick) {
            pointAt(*target);
            co_await Seconds(0.1);
        }
        ShowObject(indicator, false);
    }
    // Passing true makes the won tile read its new unlock state. The event raised at the end also
    // runs UpdateLowerPanel, which decides whether the random button hidden at the start comes
    // back.
    SkinStoreButton::UpdateButtonsAll(world(), true);
    rouletteRoutineRunning = false;
}

// ---- The chest panel ------------------------------------------------------------------------

void StoreScreen::ShowChestScreenStatic(World& world, int index) {
    if (StoreScreen* s = Instance(world)) s->ShowChestScreen(index);
}

void StoreScreen::ShowChestScreen(int index) {
    if (Image* icon = chestSkin.get())
        icon->sprite = SkinManager::GetBrickSkinByIndex(world(), index).uiSprite;
    if (GameObject* chest = chestScreen.get()) {
        chest->SetActive(true);
        if (Animator* a = chest->Get<Animator>()) a->SetTrigger("reset");
    }
    if (Button* equip = equipButtonChestScreen.get()) {
        // Each call captures its own index, so the earlier listener must go first; otherwise one
        // press would equip the old skin as well.
        equip->onClick.RemoveAllListeners();
        equip->onClick.AddListener(
            [this, index] {
                SkinManager::EquipBrickSkin(world(), index, false);
                ShowObject(chestScreen.get(), false);
                SkinStoreButton::UpdateButtonsAll(world(), false);
            },
            this);
    }
}

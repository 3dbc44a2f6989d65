/*
 * Fills a scrolling grid with the Classic levels' buttons and plays levels from pasted codes.
 * SetUp makes the buttons if the panel is empty, lays out the grid and then scrolls, in that
 * order, because the scroll needs the positions the layout gives. A pasted code goes to
 * OneOffLevel: success leads to the home state, refusal to a banner. Static functions reach the
 * screen through the instance held in the world's State.
 */
#include "screens/LevelSelectScreen.h"

#include "board/LevelCode.h"
#include "levels/LevelManager.h"
#include "levels/OneOffLevel.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/NoticeBanner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/window/Display.h"
#include "presentation/GridLayoutExpander.h"
#include "presentation/LocalizationManager.h"
#include "screens/LevelButton.h"
#include "screens/UICanvas.h"

#include <algorithm>

namespace {

// What a player is told of a refused code, by its kind: the decoder's own
// reason is for the command line, in English.
const char* RefusalText(LevelCode::Refusal refusal) {
    using R = LevelCode::Refusal;
    // The results are localization keys, which PlayPastedCode turns into text. With no default
    // case, a compiler that checks switches over enums can point out a kind added later.
    switch (refusal) {
    case R::Empty:
        return "code_refused_empty";
    case R::TooLong:
    case R::BadCharacter:
        return "code_refused_character";
    case R::Truncated:
    case R::Checksum:
        return "code_refused_damaged";
    case R::NewerVersion:
        return "code_refused_newer";
    case R::UnknownVersion:
    case R::Malformed:
        return "code_refused_not_level";
    case R::BoardRefused:
    case R::None:
        break;
    }
    // Reached for BoardRefused, and for None so that every value has a result.
    return "code_refused_board";
}

} // namespace

LevelSelectScreen::State& LevelSelectScreen::Of(World& world) {
    return world.System<State>();
}

LevelSelectScreen* LevelSelectScreen::Instance(World& world) {
    return Of(world).instance.get();
}

void LevelSelectScreen::Fields(FieldVisitor& v) {
    v.Field("levelsContentPanel", levelsContentPanel);
    v.Field("levelButtonPrefab", levelButtonPrefab);
    v.Field("backButton", backButton);
    v.Field("playCodeButton", playCodeButton);
    v.Field("levelsScrollView", levelsScrollView);
}

void LevelSelectScreen::OnCreate() {
    State& s = Of(world());
    // The first screen created keeps the slot; a second does not displace it, and OnDestroy clears
    // the slot only for its holder.
    if (!s.instance) s.instance = this;
}

void LevelSelectScreen::OnStart() {
    if (Button* b = backButton ? backButton->Get<Button>() : nullptr)
        b->onClick.AddListener(
            [this] {
                if (UICanvas* ui = UICanvas::Instance(world())) ui->SetState(UICanvas::UIState::LastState);
            },
            this);
    // The clipboard is read at the press, not when the listener is added.
    if (Button* b = playCodeButton ? playCodeButton->Get<Button>() : nullptr)
        b->onClick.AddListener([this] { PlayPastedCode(world(), Display::ClipboardText()); }, this);
}

void LevelSelectScreen::OnDestroy() {
    State& s = Of(world());
    if (Button* b = backButton ? backButton->Get<Button>() : nullptr) b->onClick.RemoveListenersOf(this);
    if (Button* b = playCodeButton ? playCodeButton->Get<Button>() : nullptr)
        b->onClick.RemoveListenersOf(this);
    if (s.instance == this) s.instance = nullptr;
}

bool LevelSelectScreen::PlayPastedCode(World& world, const std::string& pasted) {
    LevelCode::Refusal refusal = LevelCode::Refusal::None;
    // PlayCode reports the kind of refusal through its last argument, which is used only when it
    // returns false.
    if (!OneOffLevel::PlayCode(world, pasted, refusal)) {
        NoticeBanner::Show(world, LocalizationManager::GetLocalizedString(world, RefusalText(refusal)));
        return false;
    }
    if (UICanvas* ui = UICanvas::Instance(world)) ui->SetState(UICanvas::UIState::Home);
    return true;
}

int LevelSelectScreen::FirstOpenLevel(World& world) {
    // With 100 levels, 41 finished gives 42, and 100 finished gives 100 rather than 101. The inner
    // max keeps the upper limit at 1 when there are no levels.
    return std::min(LevelManager::GetLastFinishedForGameMode(world, LevelManager::GameMode::Classic) + 1,
                    std::max(1, LevelManager::ClassicLevelsCount(world)));
}

void LevelSelectScreen::SetUp() {
    GameObject* panel = levelsContentPanel.get();
    if (!panel) return;
    // Any child at all counts as the list being made, so a later visit adds no second set.
    if (panel->Children().empty()) MakeButtons(*panel);
    LayOut(*panel);
    ScrollToFirstOpen(*panel);
}

// The grid is laid out at once, not at the next frame, so the list knows
// its length before it is scrolled.
void LevelSelectScreen::LayOut(GameObject& panel) {
    // The expander recalculates first, so the layout is applied with its result.
    if (GridLayoutExpander* expander = panel.Get<GridLayoutExpander>()) expander->RecalculateGridLayout();
    if (GridLayoutGroup* grid = panel.Get<GridLayoutGroup>()) grid->ApplyLayout();
}

void LevelSelectScreen::ScrollToFirstOpen(GameObject& panel) {
    ScrollView* view = levelsScrollView.get();
    // MakeButtons adds the children in level order from 1, so level 42 is child 41. The bounds
    // test also covers a panel that is still empty.
    const int index = FirstOpenLevel(world()) - 1;
    if (!view || index < 0 || index >= static_cast<int>(panel.Children().size())) return;
    if (const RectTransform* button = panel.Child(static_cast<std::size_t>(index))->Get<RectTransform>())
        view->ScrollToCenter(*button);
}

void LevelSelectScreen::MakeButtons(GameObject& panel) {
    if (levelButtonPrefab.empty()) return;
    for (int level = 1; level <= LevelManager::ClassicLevelsCount(world()); ++level) {
        GameObject* copy = world().Instantiate(levelButtonPrefab.name, &panel);
        // Ends the list rather than skipping a level, since a gap would shift the later buttons
        // away from the index ScrollToFirstOpen uses.
        if (!copy) return;
        if (LevelButton* button = copy->Get<LevelButton>()) button->Initialize(level);
    }
}

#include "screens/LevelSelectScreen.h"

#include "levels/LevelManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "presentation/GridLayoutExpander.h"
#include "screens/LevelButton.h"
#include "screens/UICanvas.h"

#include <algorithm>
#include <functional>

namespace {
LevelSelectScreen* sInstance = nullptr;
} // namespace

LevelSelectScreen* LevelSelectScreen::Instance() {
    return sInstance;
}

void LevelSelectScreen::Fields(FieldVisitor& v) {
    v.Field("levelsContentPanel", levelsContentPanel);
    v.Field("levelButtonPrefab", levelButtonPrefab);
    v.Field("levelsPerPage", levelsPerPage);
    v.Field("backButton", backButton);
    v.Field("previousPageButton", previousPageButton);
    v.Field("nextPageButton", nextPageButton);
    v.Field("pageText", pageText);
}

void LevelSelectScreen::OnCreate() {
    if (!sInstance) sInstance = this;
}

std::vector<GameObject*> LevelSelectScreen::Controls() const {
    return {backButton.get(), previousPageButton.get(), nextPageButton.get()};
}

void LevelSelectScreen::OnStart() {
    const std::function<void()> actions[] = {
        [] {
            if (UICanvas* ui = UICanvas::Instance()) ui->SetState(UICanvas::UIState::LastState);
        },
        [this] { ShowPage(page_ - 1); },
        [this] { ShowPage(page_ + 1); },
    };
    const std::vector<GameObject*> controls = Controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (Button* b = controls[i] ? controls[i]->Get<Button>() : nullptr)
            b->onClick.AddListener(actions[i], this);
}

void LevelSelectScreen::OnDestroy() {
    for (GameObject* control : Controls())
        if (Button* b = control ? control->Get<Button>() : nullptr) b->onClick.RemoveListenersOf(this);
    if (sInstance == this) sInstance = nullptr;
}

void LevelSelectScreen::SetUp() {
    GameObject* panel = levelsContentPanel.get();
    if (!panel) return;
    if (panel->Children().empty()) MakeButtons(*panel);
    if (GridLayoutExpander* expander = panel->Get<GridLayoutExpander>()) expander->RecalculateGridLayout();
    const int firstOpen =
        std::min(LevelManager::GetLastFinishedForGameMode(LevelManager::GameMode::Classic) + 1,
                 std::max(1, LevelManager::ClassicLevelsCount()));
    ShowPage((firstOpen - 1) / std::max(1, levelsPerPage));
}

int LevelSelectScreen::PageCount() const {
    const GameObject* panel = levelsContentPanel.get();
    const int buttons = panel ? static_cast<int>(panel->Children().size()) : 0;
    const int perPage = std::max(1, levelsPerPage);
    return std::max(1, (buttons + perPage - 1) / perPage);
}

// Only the page's buttons take part in the grid, so it lays them out alone.
void LevelSelectScreen::ShowPage(int page) {
    GameObject* panel = levelsContentPanel.get();
    if (!panel) return;
    page_ = std::clamp(page, 0, PageCount() - 1);
    const int perPage = std::max(1, levelsPerPage);
    const auto& buttons = panel->Children();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->SetActive(static_cast<int>(i) / perPage == page_);
    if (GameObject* previous = previousPageButton.get())
        if (Button* b = previous->Get<Button>()) b->SetInteractable(page_ > 0);
    if (GameObject* next = nextPageButton.get())
        if (Button* b = next->Get<Button>()) b->SetInteractable(page_ < PageCount() - 1);
    if (Label* text = pageText.get()) {
        const int first = page_ * perPage + 1;
        const int last = std::min(static_cast<int>(buttons.size()), first + perPage - 1);
        text->SetText(std::to_string(first) + "-" + std::to_string(last));
    }
    if (GridLayoutGroup* grid = panel->Get<GridLayoutGroup>()) grid->ApplyLayout();
}

void LevelSelectScreen::MakeButtons(GameObject& panel) {
    if (levelButtonPrefab.empty()) return;
    for (int level = 1; level <= LevelManager::ClassicLevelsCount(); ++level) {
        GameObject* copy = world().Instantiate(levelButtonPrefab.name, &panel);
        if (!copy) return;
        if (LevelButton* button = copy->Get<LevelButton>()) button->Initialize(level);
    }
}

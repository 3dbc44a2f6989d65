#pragma once
// The Classic level select: one `LevelButton` per level, made on the first
// visit and kept; each visit refreshes them and fits the grid to the
// screen. The levels are shown a page at a time (a phone screen holds a few
// rows of buttons, the catalogue has a hundred levels), opening on the page
// of the first level not yet finished.
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

class LevelSelectScreen : public Behaviour {
  public:
    Ref<GameObject> levelsContentPanel;
    TemplateRef levelButtonPrefab;
    int levelsPerPage = 20;
    Ref<GameObject> backButton;
    Ref<GameObject> previousPageButton;
    Ref<GameObject> nextPageButton;
    Ref<Label> pageText;

    static LevelSelectScreen* Instance();
    // The entry action of the level select state.
    void SetUp();
    void ShowPage(int page);
    int Page() const { return page_; }
    int PageCount() const;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    void MakeButtons(GameObject& panel);
    std::vector<GameObject*> Controls() const;
    int page_ = 0;
};

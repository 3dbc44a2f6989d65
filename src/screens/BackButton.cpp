#include "screens/BackButton.h"

#include "board/SwipeDirection.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"
#include "screens/QuitConfirm.h"
#include "screens/UICanvas.h"

namespace {

// The control a press on this object would go to, as the UI input finds it.
Button* PressedBy(GameObject* o) {
    for (; o; o = o->Parent())
        if (Button* b = o->Get<Button>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

// Nothing is drawn over the middle of the control that would take a tap there instead.
bool Uncovered(World& world, Button& control) {
    const RectTransform* rt = control.gameObject().Get<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas) return false;
    Vec2 corners[4];
    rt->CanvasCorners(corners);
    const Vec2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    Graphic* hit = UiTree::HitTest(world, canvas->CanvasToScreen(centre));
    return hit && PressedBy(&hit->gameObject()) == &control;
}

} // namespace

GameObject* BackButton::TopControl(World& world) {
    std::vector<Canvas*> canvases = UiTree::SortedCanvases(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<UiTree::ShownGraphic> graphics = UiTree::GraphicsInDrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Button* b = PressedBy(&g->graphic->gameObject());
            if (b && b->backKey && b->IsInteractable() && Uncovered(world, *b)) return &b->gameObject();
        }
    }
    return nullptr;
}

bool BackButton::Press(World& world) {
    UICanvas* ui = UICanvas::Instance(world);
    if (!ui) return false;
    if (GameObject* control = TopControl(world)) {
        control->Get<Button>()->Click();
        return true;
    }
    // A screen over the board that offers no way back (an advert still
    // counting, chests still to open) keeps the key to itself, as does a won
    // board whose finish screen is about to come.
    if (SwipeDirection::Held(world) || UICanvas::FinishScreenPending(world)) return true;
    using S = UICanvas::UIState;
    if (UICanvas::CurrentState(world) == S::Ingame) {
        ui->SetState(S::Home);
    } else if (UICanvas::CurrentState(world) == S::Home) {
        QuitConfirm* confirm = world.FindFirst<QuitConfirm>();
        if (!confirm) return false;
        confirm->Show();
    }
    return true;
}

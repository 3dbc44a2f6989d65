/*
 * Finds the buttons a tap could reach by asking the hit test itself. Graphics are walked backwards
 * from draw order, each is traced up to its button, and a button stays only if a hit at its centre
 * leads back to it.
 */
#include "platform/ui/UiControls.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"

#include <algorithm>

// An inactive or disabled button is passed over for one further up, but a non-interactable one is
// still returned, so callers check that themselves.
Button* UiControls::ButtonPressedBy(GameObject* o) {
    for (; o; o = o->Parent())
        if (Button* b = o->Get<Button>(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

bool UiControls::IsUncovered(World& world, Button& button) {
    const RectTransform* rt = button.gameObject().Get<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas) return false;
    Vec2 corners[4];
    rt->CanvasCorners(corners);
    const Vec2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    Graphic* hit = UiTree::HitTest(world, canvas->CanvasToScreen(centre));
    return hit && ButtonPressedBy(&hit->gameObject()) == &button;
}

std::vector<Button*> UiControls::ReachableTopFirst(World& world) {
    std::vector<Button*> seen, out;
    std::vector<Canvas*> canvases = UiTree::SortedCanvases(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<UiTree::ShownGraphic> graphics = UiTree::GraphicsInDrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Button* b = ButtonPressedBy(&g->graphic->gameObject());
            if (!b || std::find(seen.begin(), seen.end(), b) != seen.end()) continue;
            // Recorded before the checks, so a button with several graphics is tested once, at its
            // topmost one, even if rejected.
            seen.push_back(b);
            if (b->IsInteractable() && IsUncovered(world, *b)) out.push_back(b);
        }
    }
    return out;
}

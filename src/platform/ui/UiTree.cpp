#include "platform/ui/UiTree.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace {
void Collect(GameObject& o, const Canvas& root, std::vector<Graphic*>& out) {
    if (!o.ActiveSelf()) return;
    if (const Canvas* c = o.Get<Canvas>(); c && c != &root) return;
    for (const auto& b : o.Behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->enabled()) out.push_back(g);
    for (GameObject* child : o.Children()) Collect(*child, root, out);
}
} // namespace

std::vector<Canvas*> UiTree::SortedCanvases(World& world) {
    std::vector<Canvas*> canvases = world.FindAll<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

std::vector<Graphic*> UiTree::GraphicsInDrawOrder(Canvas& canvas) {
    std::vector<Graphic*> out;
    if (canvas.IsActiveAndEnabled()) Collect(canvas.gameObject(), canvas, out);
    return out;
}

Graphic* UiTree::HitTest(World& world, const Vec2& screenPoint) {
    std::vector<Canvas*> canvases = SortedCanvases(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const Vec2 p = (*c)->ScreenToCanvas(screenPoint);
        std::vector<Graphic*> graphics = GraphicsInDrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget || (*g)->DrawColor().a <= 0.001f) continue;
            const RectTransform* rt = (*g)->Rect();
            if (rt && rt->ContainsCanvasPoint(p)) return *g;
        }
    }
    return nullptr;
}

#include "platform/ui/UiTree.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace {
bool CanShow(const Graphic& g, const std::optional<UiRect>& clip) {
    if (!clip) return true;
    const RectTransform* rt = g.Rect();
    return rt && clip->width > 0 && clip->height > 0 && rt->CanvasBounds().Overlaps(*clip);
}

// The list whose content `o` is, if any.
const ScrollView* ListOf(const GameObject& o) {
    const GameObject* viewport = o.Parent();
    const ScrollView* view = viewport ? viewport->Get<ScrollView>() : nullptr;
    return view && view->IsActiveAndEnabled() && view->content && &view->content->gameObject() == &o
               ? view
               : nullptr;
}

// An item of a list (a child of its content) wholly out of the viewport is
// skipped whole: a long list costs only what shows of it.
bool IsOutOfView(const GameObject& item, const UiRect& clip) {
    const RectTransform* rt = item.Get<RectTransform>();
    return rt && !rt->CanvasBounds().Overlaps(clip);
}

// `o`'s graphics, then its children's; `isItem` when `o` is an item of a
// list. A list's content and all under it are clipped to its viewport.
void Collect(GameObject& o, const Canvas& root, std::optional<UiRect> clip, bool isItem,
             std::vector<UiTree::ShownGraphic>& out) {
    if (!o.ActiveSelf()) return;
    if (const Canvas* c = o.Get<Canvas>(); c && c != &root) return;
    if (isItem && clip && IsOutOfView(o, *clip)) return;
    const ScrollView* list = ListOf(o);
    if (list) {
        const UiRect viewport = list->ViewportInCanvas();
        clip = clip ? clip->Intersection(viewport) : viewport;
    }
    for (const auto& b : o.Behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->enabled() && CanShow(*g, clip))
            out.push_back({g, clip});
    for (GameObject* child : o.Children())
        Collect(*child, root, clip, list != nullptr, out);
}
} // namespace

std::vector<Canvas*> UiTree::SortedCanvases(World& world) {
    std::vector<Canvas*> canvases = world.FindAll<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

std::vector<UiTree::ShownGraphic> UiTree::GraphicsInDrawOrder(Canvas& canvas) {
    std::vector<ShownGraphic> out;
    if (canvas.IsActiveAndEnabled()) Collect(canvas.gameObject(), canvas, std::nullopt, false, out);
    return out;
}

Graphic* UiTree::HitTest(World& world, const Vec2& screenPoint) {
    std::vector<Canvas*> canvases = SortedCanvases(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const Vec2 p = (*c)->ScreenToCanvas(screenPoint);
        std::vector<ShownGraphic> graphics = GraphicsInDrawOrder(**c);
        for (auto s = graphics.rbegin(); s != graphics.rend(); ++s) {
            const Graphic& g = *s->graphic;
            if (!g.raycastTarget || g.DrawColor().a <= 0.001f) continue;
            if (s->clip && !s->clip->Contains(p)) continue;
            const RectTransform* rt = g.Rect();
            if (rt && rt->ContainsCanvasPoint(p)) return s->graphic;
        }
    }
    return nullptr;
}

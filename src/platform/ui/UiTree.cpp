#include "platform/ui/UiTree.h"

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace {
UiRect Intersection(const UiRect& a, const UiRect& b) {
    const Vec2 lo = glm::max(a.Min(), b.Min()), hi = glm::min(a.Max(), b.Max());
    return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A graphic's bounds in canvas space.
UiRect Bounds(const RectTransform& rt) {
    Vec2 corners[4];
    rt.CanvasCorners(corners);
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& p : corners) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool CanShow(const Graphic& g, const std::optional<UiRect>& clip) {
    if (!clip) return true;
    const RectTransform* rt = g.Rect();
    return rt && clip->width > 0 && clip->height > 0 && Overlaps(Bounds(*rt), *clip);
}

// The list whose content `o` is, if any.
const ScrollView* ListOf(const GameObject& o) {
    const GameObject* viewport = o.Parent();
    const ScrollView* view = viewport ? viewport->Get<ScrollView>() : nullptr;
    return view && view->IsActiveAndEnabled() && view->content && &view->content->gameObject() == &o ? view : nullptr;
}

// An item of a list (a child of its content) wholly out of the viewport is
// skipped whole: a long list costs only what shows of it.
bool IsOutOfView(const GameObject& item, const UiRect& clip) {
    const RectTransform* rt = item.Get<RectTransform>();
    return rt && !Overlaps(Bounds(*rt), clip);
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
        clip = clip ? Intersection(*clip, viewport) : viewport;
    }
    for (const auto& b : o.Behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->enabled() && CanShow(*g, clip)) out.push_back({g, clip});
    for (GameObject* child : o.Children()) Collect(*child, root, clip, list != nullptr, out);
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

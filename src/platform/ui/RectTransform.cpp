#include "platform/ui/RectTransform.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Canvas.h"

void RectTransform::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("pivot", pivot);
}

RectTransform* RectTransform::ParentRectTransform() const {
    GameObject* parent = gameObject().Parent();
    // A canvas is the root of its elements even when it has a parent itself.
    if (!parent || gameObject().Get<Canvas>()) return nullptr;
    return parent->Get<RectTransform>();
}

Canvas* RectTransform::GetCanvas() const {
    return gameObject().GetInParent<Canvas>();
}

UiRect RectTransform::ParentRect() const {
    if (const RectTransform* parent = ParentRectTransform()) return parent->Rect();
    // Used when the direct parent has no RectTransform: the element is then laid out against the
    // whole canvas. A canvas's own element is excluded, as it has no parent rectangle within that
    // canvas.
    if (const Canvas* canvas = GetCanvas(); canvas && canvas->gameObject().Get<RectTransform>() != this) {
        const Vec2 size = canvas->Size();
        return {0, 0, size.x, size.y};
    }
    return {};
}

UiRect RectTransform::Rect() const {
    // On a canvas object the canvas decides the size, and the anchors, offset and sizeDelta are
    // ignored.
    if (const Canvas* own = gameObject().Get<Canvas>()) {
        const Vec2 size = own->Size();
        return {0, 0, size.x, size.y};
    }
    return RectIn(ParentRect());
}

UiRect RectTransform::RectIn(const UiRect& p) const {
    // With default fields in a 200 by 100 parent at the origin, both anchor corners fall on (100,
    // 50), the size is 100 by 100 and the origin becomes (50, 0).
    const Vec2 lo = p.Min() + anchorMin * p.Size();
    const Vec2 hi = p.Min() + anchorMax * p.Size();
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 anchorPivot = lo + (hi - lo) * pivot;
    const Vec2 origin = anchorPivot + anchoredPosition - size * pivot;
    return {origin.x, origin.y, size.x, size.y};
}

void RectTransform::SetSize(const Vec2& size) {
    const UiRect p = ParentRect();
    // Inverts the size formula in RectIn: stretched across a parent 200 wide, a requested width of
    // 150 stores a sizeDelta of -50.
    sizeDelta = size - (anchorMax - anchorMin) * p.Size();
}

// The rectangle and the way to canvas space in one walk up the parents: each
// on its own would walk up again at every level.
RectTransform::Placement RectTransform::Place() const {
    if (const RectTransform* parent = ParentRectTransform()) {
        const Placement p = parent->Place();
        const UiRect r = RectIn(p.rect);
        // The element's own matrix applies first and the ancestors' after it, so the order of this
        // product matters.
        return {r, p.toCanvas * LocalToParent(r)};
    }
    const UiRect r = Rect();
    return {r, LocalToParent(r)};
}

glm::mat3 RectTransform::LocalToParent(const UiRect& r) const {
    const Vec2 pivotPoint = r.Min() + pivot * r.Size();
    const Vec3 s = gameObject().localScale;
    // The canvas is seen straight on: a turn about the element's own x or y
    // axis (a card flipped over) shows as the turned axes' shadow on the
    // canvas, narrowing it to an edge at 90 degrees; about z it is a plain rotation.
    const Vec3 xAxis = gameObject().localRotation * Vec3(1, 0, 0);
    const Vec3 yAxis = gameObject().localRotation * Vec3(0, 1, 0);
    // Column-major: translate(pivot) * rotate * scale * translate(-pivot).
    glm::mat3 toPivot(1.0f), back(1.0f), rs(1.0f);
    toPivot[2] = glm::vec3(pivotPoint, 1);
    back[2] = glm::vec3(-pivotPoint, 1);
    rs[0] = glm::vec3(xAxis.x * s.x, xAxis.y * s.x, 0);
    rs[1] = glm::vec3(yAxis.x * s.y, yAxis.y * s.y, 0);
    return toPivot * rs * back;
}

glm::mat3 RectTransform::ToCanvas() const {
    return Place().toCanvas;
}

void RectTransform::CanvasCorners(Vec2 out[4]) const {
    const Placement place = Place();
    const UiRect r = place.rect;
    const glm::mat3& m = place.toCanvas;
    const Vec2 local[4] = {r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vec2(m * glm::vec3(local[i], 1));
}

UiRect RectTransform::CanvasBounds() const {
    Vec2 corners[4];
    CanvasCorners(corners);
    return UiRect::Around(corners);
}

bool RectTransform::ContainsCanvasPoint(const Vec2& p) const {
    const Placement place = Place();
    const glm::mat3& m = place.toCanvas;
    // A scale of zero on the element or an ancestor flattens it and leaves no inverse, so such an
    // element contains no point.
    if (std::abs(glm::determinant(m)) < 1e-9f) return false;
    const Vec2 local(glm::inverse(m) * glm::vec3(p, 1));
    return place.rect.Contains(local);
}

void RectTransform::PlaceInParent(const UiRect& rect) {
    const UiRect p = ParentRect();
    anchorMin = anchorMax = Vec2(0.0f);
    sizeDelta = rect.Size();
    // With both anchors on the parent's lower left corner, the added pivot share cancels the one
    // RectIn subtracts, so Rect gives back the requested rectangle whatever the pivot.
    anchoredPosition = rect.Min() - p.Min() + pivot * rect.Size();
}

void RectTransform::Stretch() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    sizeDelta = Vec2(0.0f);
    anchoredPosition = Vec2(0.0f);
}

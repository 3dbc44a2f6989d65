/*
 * Two boxes in screen pixels are compared every frame, one around the projected walls and one
 * around the drawn text, and the label is switched off while they overlap. If either box cannot be
 * worked out, the label stays on.
 */
#include "screens/SwipeHint.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace {

UiRect Around(const std::vector<Vec2>& points) {
    // The limits start inverted so that the first point replaces both. The list must hold at least
    // one point, or the inverted limits would come out as a negative size.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec2& p : points)
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace

void SwipeHint::Fields(FieldVisitor& v) {
    v.Field("label", label);
}

void SwipeHint::OnFrame() {
    Label* text = label.get();
    if (!text) return;
    const std::optional<UiRect> board = BoardOnScreen(world());
    const std::optional<UiRect> line = TextOnScreen();
    const bool clear = !board || !line || !board->Overlaps(*line);
    // SetEnabled is called only when the answer changes. The label is measured whether it is on or
    // off, so it can come back once the board no longer reaches it.
    if (text->enabled() != clear) text->SetEnabled(clear);
}

// Each wall is a unit block standing on the floor: its eight corners bound it.
std::optional<UiRect> SwipeHint::BoardOnScreen(World& world) {
    const Camera* camera = Camera::Main();
    const GameObject* walls = world.FindByName("Walls");
    if (!camera || !walls || walls->Children().empty()) return std::nullopt;
    const Screen& screen = Screen::Current();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    std::vector<Vec2> points;
    for (const GameObject* wall : walls->Children())
        for (float dx : {-0.5f, 0.5f})
            for (float dy : {0.0f, 1.0f})
                for (float dz : {-0.5f, 0.5f})
                    points.push_back(camera->WorldToScreen(wall->Position() + Vec3(dx, dy, dz), w, h));
    return Around(points);
}

// The text's own size about the label's centre, not the wide rectangle it sits in.
std::optional<UiRect> SwipeHint::TextOnScreen() const {
    const Label* text = label.get();
    const RectTransform* rect = text ? text->gameObject().Get<RectTransform>() : nullptr;
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    const Vec2 centre = rect->CanvasBounds().Center(), size = text->PreferredSize();
    // Two opposite corners are enough, since Around sorts out which is the lower whichever way the
    // canvas axes run.
    return Around(
        {canvas->CanvasToScreen(centre - size * 0.5f), canvas->CanvasToScreen(centre + size * 0.5f)});
}

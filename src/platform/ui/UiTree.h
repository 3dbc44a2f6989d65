#pragma once
// The order UI is drawn and tapped in: canvases by sorting order (then
// creation order), and within a canvas its graphics depth first, parents
// before children and earlier siblings before later ones. What is drawn
// last is on top, so taps go to it first. What lies under a scroll view's
// content is drawn and tapped only inside the viewport; graphics wholly
// outside it, and the list's items wholly outside it with all they hold,
// are left out (what an item holds is expected to stay about its rectangle).
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

#include <optional>
#include <vector>

class Canvas;
class Graphic;
class World;

namespace UiTree {
struct ShownGraphic {
    Graphic* graphic = nullptr;
    // In canvas space; none when the graphic is not inside a scroll view.
    std::optional<UiRect> clip;
};
std::vector<Canvas*> SortedCanvases(World& world);
// Active, enabled graphics of the canvas (not those of canvases nested in
// it) that can show.
std::vector<ShownGraphic> GraphicsInDrawOrder(Canvas& canvas);
// The topmost graphic that takes taps at a screen point (pixels, y up), or null.
Graphic* HitTest(World& world, const Vec2& screenPoint);
} // namespace UiTree

#pragma once
// The order UI is drawn and tapped in: canvases by sorting order (then
// creation order), and within a canvas its graphics depth first, parents
// before children and earlier siblings before later ones. What is drawn
// last is on top, so taps go to it first.
#include "platform/core/Math.h"

#include <vector>

class Canvas;
class Graphic;
class World;

namespace UiTree {
std::vector<Canvas*> SortedCanvases(World& world);
// Active, enabled graphics of the canvas (not those of canvases nested in it).
std::vector<Graphic*> GraphicsInDrawOrder(Canvas& canvas);
// The topmost graphic that takes taps at a screen point (pixels, y up), or null.
Graphic* HitTest(World& world, const Vec2& screenPoint);
} // namespace UiTree

/*
 * Changes the alpha of a whole UI subtree, at once or over a duration, by handing a lambda to one
 * shared depth-first walk.
 */
#include "platform/ui/UiFade.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace {
template <class Fn> void ForActiveGraphics(GameObject& o, const Fn& fn) {
    // Ends the walk for the whole branch, so an active child under an inactive parent is not
    // reached.
    if (!o.ActiveSelf()) return;
    for (const auto& b : o.Behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get())) fn(*g);
    for (GameObject* c : o.Children())
        ForActiveGraphics(*c, fn);
}
} // namespace

void UiFade::CrossFadeAlphaRecursively(GameObject& root, float alpha, float duration, bool ignoreTimeScale) {
    ForActiveGraphics(root, [&](Graphic& g) { g.CrossFadeAlpha(alpha, duration, ignoreTimeScale); });
}

void UiFade::SetAlphaRecursively(GameObject& root, float alpha) {
    ForActiveGraphics(root, [&](Graphic& g) { g.SetAlpha(alpha); });
}

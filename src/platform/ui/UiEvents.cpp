#include "platform/ui/UiEvents.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <unordered_set>

namespace {
struct Press {
    int finger = -1;
    Ref<Button> button;
    Ref<Slider> slider;
    Ref<ScrollView> scroll;
    bool scrolling = false; // past the scroll view's threshold
};

// Per thread: a world stepped on another thread (a hint's search) has fingers and presses of its own,
// and must neither see nor clear the game's.
thread_local std::uint64_t gLastFrame = ~0ull;
thread_local const World* gLastWorld = nullptr;
// Held, not just remembered by id: ids come back (the mouse is always
// finger 1), and holding the record keeps a new finger from taking its address.
thread_local std::vector<std::shared_ptr<const Finger>> gSeen;
thread_local std::vector<Press> gPresses;

Vec2 CanvasPointFor(const Behaviour& control, const Vec2& screen) {
    const RectTransform* rt = control.gameObject().Get<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

bool IsOver(const Behaviour& control, const Vec2& screen) {
    const RectTransform* rt = control.gameObject().Get<RectTransform>();
    return rt && rt->ContainsCanvasPoint(CanvasPointFor(control, screen));
}

// The nearer of a button and a slider above the tapped graphic takes the
// press; a scroll view above a button (or above the graphic, with no
// control between) takes it too, for when the press turns into a drag.
void Begin(World& world, const Finger& f) {
    Graphic* hit = UiTree::HitTest(world, f.startScreenPosition);
    if (!hit) return;
    Press p;
    p.finger = f.id;
    bool controlSeen = false;
    for (GameObject* o = &hit->gameObject(); o; o = o->Parent()) {
        if (Button* b = o->Get<Button>(); !controlSeen && b && b->IsActiveAndEnabled()) {
            controlSeen = true;
            if (b->interactable) {
                p.button = Ref<Button>(b);
                b->PointerDown();
            }
            continue;
        }
        if (Slider* s = o->Get<Slider>(); !controlSeen && s && s->IsActiveAndEnabled()) {
            // A slider keeps its drags to itself, even inside a list.
            if (!s->interactable) return;
            p.slider = Ref<Slider>(s);
            s->PointerDown(CanvasPointFor(*s, f.startScreenPosition));
            break;
        }
        if (ScrollView* v = o->Get<ScrollView>(); v && v->IsActiveAndEnabled()) {
            p.scroll = Ref<ScrollView>(v);
            break;
        }
    }
    if (p.button || p.slider || p.scroll) gPresses.push_back(p);
}

// Past the scroll view's threshold the press is a scroll: the button under
// it lets go without a click, and the list follows the finger from where it
// went down.
void FollowScroll(Press& p, ScrollView& view, const Finger& f) {
    const Vec2 start = CanvasPointFor(view, f.startScreenPosition);
    const Vec2 now = CanvasPointFor(view, f.screenPosition);
    if (!p.scrolling && glm::length(now - start) > view.dragThreshold) {
        if (Button* b = p.button.get()) b->PointerUp(false);
        p.button = {};
        // One finger moves a list at a time; a second one dragging it too is ignored.
        if (view.IsDragging()) {
            p.scroll = {};
            return;
        }
        p.scrolling = true;
        view.BeginDrag(start);
    }
    if (!p.scrolling) return;
    view.Drag(now);
    if (!f.down) view.EndDrag();
}

// The wheel scrolls the list under the pointer, if any.
void Turn(World& world, const WheelTurn& turn) {
    Graphic* hit = UiTree::HitTest(world, turn.screenPosition);
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->Parent())
        if (ScrollView* v = o->Get<ScrollView>(); v && v->IsActiveAndEnabled()) {
            v->TurnWheel(turn.notches);
            return;
        }
}

void Drop(Press& p) {
    if (ScrollView* v = p.scroll.get(); v && p.scrolling) v->EndDrag();
}

void Follow(const Finger& f) {
    for (Press& p : gPresses) {
        if (p.finger != f.id) continue;
        if (ScrollView* v = p.scroll.get()) FollowScroll(p, *v, f);
        if (Slider* s = p.slider.get(); s && f.down) s->Drag(CanvasPointFor(*s, f.screenPosition));
        if (Button* b = p.button.get(); b && !f.down) b->PointerUp(IsOver(*b, f.screenPosition));
    }
    if (!f.down) std::erase_if(gPresses, [&](const Press& p) { return p.finger == f.id; });
}
} // namespace

void UiEvents::Reset() {
    for (Press& p : gPresses)
        Drop(p);
    gSeen.clear();
    gPresses.clear();
    gLastFrame = ~0ull;
    gLastWorld = nullptr;
}

bool UiEvents::IsPointerOverControl() {
    return !gPresses.empty();
}

bool UiEvents::IsFingerOnScrollView(int finger) {
    return std::any_of(gPresses.begin(), gPresses.end(),
                       [&](const Press& p) { return p.finger == finger && p.scroll; });
}

void UiEvents::ProcessFrame(World& world) {
    if (!Engine::HasCurrent()) return;
    const std::uint64_t frame = world.time().frameCount;
    if (frame == gLastFrame && &world == gLastWorld) return;
    if (&world != gLastWorld) Reset();
    gLastFrame = frame;
    gLastWorld = &world;
    for (const WheelTurn& turn : Engine::Current().input().WheelTurns())
        Turn(world, turn);
    const auto& fingers = Engine::Current().input().Fingers();
    std::unordered_set<int> present;
    for (const auto& f : fingers) {
        present.insert(f->id);
        // A finger seen for the first time, even one already lifted in this
        // frame's input, starts a press where it went down.
        if (std::find(gSeen.begin(), gSeen.end(), f) == gSeen.end()) {
            gSeen.push_back(f);
            std::erase_if(gPresses, [&](Press& p) { return p.finger == f->id && (Drop(p), true); });
            Begin(world, *f);
        }
        Follow(*f);
    }
    std::erase_if(gSeen, [&](const std::shared_ptr<const Finger>& s) {
        return std::find(fingers.begin(), fingers.end(), s) == fingers.end();
    });
    std::erase_if(gPresses, [&](Press& p) { return !present.contains(p.finger) && (Drop(p), true); });
}

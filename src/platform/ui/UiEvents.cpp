#include "platform/ui/UiEvents.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <unordered_set>

namespace {
struct Press {
    int finger = -1;
    Ref<Button> button;
    Ref<Slider> slider;
};

std::uint64_t gLastFrame = ~0ull;
const World* gLastWorld = nullptr;
// Held, not just remembered by id: ids come back (the mouse is always
// finger 1), and holding the record keeps a new finger from taking its address.
std::vector<std::shared_ptr<const Finger>> gSeen;
std::vector<Press> gPresses;

Vec2 CanvasPointFor(const Behaviour& control, const Vec2& screen) {
    const RectTransform* rt = control.gameObject().Get<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

bool IsOver(const Behaviour& control, const Vec2& screen) {
    const RectTransform* rt = control.gameObject().Get<RectTransform>();
    return rt && rt->ContainsCanvasPoint(CanvasPointFor(control, screen));
}

void Begin(World& world, const Finger& f) {
    Graphic* hit = UiTree::HitTest(world, f.startScreenPosition);
    if (!hit) return;
    Press p;
    p.finger = f.id;
    // The nearer of a button and a slider above the tapped graphic wins.
    for (GameObject* o = &hit->gameObject(); o; o = o->Parent()) {
        if (Button* b = o->Get<Button>(); b && b->IsActiveAndEnabled()) {
            if (!b->interactable) return;
            p.button = Ref<Button>(b);
            b->PointerDown();
            break;
        }
        if (Slider* s = o->Get<Slider>(); s && s->IsActiveAndEnabled()) {
            if (!s->interactable) return;
            p.slider = Ref<Slider>(s);
            s->PointerDown(CanvasPointFor(*s, f.startScreenPosition));
            break;
        }
    }
    if (p.button || p.slider) gPresses.push_back(p);
}

void Follow(const Finger& f) {
    for (Press& p : gPresses) {
        if (p.finger != f.id) continue;
        if (Slider* s = p.slider.get(); s && f.down) s->Drag(CanvasPointFor(*s, f.screenPosition));
        if (Button* b = p.button.get(); b && !f.down) b->PointerUp(IsOver(*b, f.screenPosition));
    }
    if (!f.down) std::erase_if(gPresses, [&](const Press& p) { return p.finger == f.id; });
}
} // namespace

void UiEvents::Reset() {
    gSeen.clear();
    gPresses.clear();
    gLastFrame = ~0ull;
    gLastWorld = nullptr;
}

bool UiEvents::IsPointerOverControl() { return !gPresses.empty(); }

void UiEvents::ProcessFrame(World& world) {
    if (!Engine::HasCurrent()) return;
    const std::uint64_t frame = world.time().frameCount;
    if (frame == gLastFrame && &world == gLastWorld) return;
    if (&world != gLastWorld) Reset();
    gLastFrame = frame;
    gLastWorld = &world;
    const auto& fingers = Engine::Current().input().Fingers();
    std::unordered_set<int> present;
    for (const auto& f : fingers) {
        present.insert(f->id);
        // A finger seen for the first time, even one already lifted in this
        // frame's input, starts a press where it went down.
        if (std::find(gSeen.begin(), gSeen.end(), f) == gSeen.end()) {
            gSeen.push_back(f);
            std::erase_if(gPresses, [&](const Press& p) { return p.finger == f->id; });
            Begin(world, *f);
        }
        Follow(*f);
    }
    std::erase_if(gSeen, [&](const std::shared_ptr<const Finger>& s) {
        return std::find(fingers.begin(), fingers.end(), s) == fingers.end();
    });
    std::erase_if(gPresses, [&](const Press& p) { return !present.contains(p.finger); });
}

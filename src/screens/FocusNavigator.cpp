#include "screens/FocusNavigator.h"

#include "board/SwipeDirection.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiControls.h"
#include "platform/ui/UiTree.h"
#include "screens/UICanvas.h"

#include <algorithm>
#include <cmath>

namespace {
using Action = KeyBindings::Action;

// A key's swipe spans a fifth of the shorter screen side, well beyond the swipe detector's tenth.
constexpr float kKeySwipeFraction = 0.2f;
// Sideways distance counts this many times the distance ahead: the focus
// keeps to its row or column before it jumps across.
constexpr float kSidewaysWeight = 2.5f;

// In screen pixels, y up.
struct Box {
    Vec2 min{0.0f}, max{0.0f};
};

struct Placed {
    Button* button;
    Box bounds;
    Vec2 Centre() const { return (bounds.min + bounds.max) * 0.5f; }
};

Box ScreenBounds(const Button& b) {
    const RectTransform* rt = b.gameObject().Get<RectTransform>();
    const Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (!canvas) return {};
    const UiRect r = rt->CanvasBounds();
    return {canvas->CanvasToScreen(r.Min()), canvas->CanvasToScreen(r.Max())};
}

Placed Place(Button* b) {
    return {b, ScreenBounds(*b)};
}

ScrollView* ListHolding(const Button& b) {
    for (GameObject* o = b.gameObject().Parent(); o; o = o->Parent())
        if (ScrollView* v = o->Get<ScrollView>(); v && v->IsActiveAndEnabled()) return v;
    return nullptr;
}

Vec2 DirectionOf(Action a) {
    switch (a) {
    case Action::Up:
        return {0, 1};
    case Action::Right:
        return {1, 0};
    case Action::Down:
        return {0, -1};
    case Action::Left:
        return {-1, 0};
    default:
        return {0, 0};
    }
}
} // namespace

FocusNavigator* FocusNavigator::Instance(World& world) {
    return world.FindFirst<FocusNavigator>();
}

void FocusNavigator::Fields(FieldVisitor& v) {
    v.Field("ring", ring);
    v.Field("margin", margin);
}

void FocusNavigator::OnCreate() {
    if (FocusNavigator* first = Instance(world()); first && first != this) {
        world().Destroy(gameObject());
        return;
    }
    world().KeepAcrossLoads(gameObject());
    if (!Engine::HasCurrent()) return;
    // A hand on the screen puts the focus away: the frame is for playing without one.
    Engine::Current().input().onFingerDown.AddListener(
        [this](std::shared_ptr<const Finger> f) {
            auto mine = std::find(swipeFingers_.begin(), swipeFingers_.end(), f->id);
            if (mine != swipeFingers_.end()) {
                swipeFingers_.erase(mine);
                return;
            }
            engaged_ = false;
        },
        this);
}

void FocusNavigator::OnDestroy() {
    if (Engine::HasCurrent()) Engine::Current().input().onFingerDown.RemoveListenersOf(this);
}

Button* FocusNavigator::Focused() const {
    return engaged_ ? focused_.get() : nullptr;
}

bool FocusNavigator::PutAwayOverBoard() {
    if (!engaged_ || !BoardTakesSwipes()) return false;
    engaged_ = false;
    Log::Info("Focus put away");
    PlaceRing();
    return true;
}

// The board takes the moves on the screens over it (home, a level) while
// nothing is laid over its middle, where a key's swipe starts.
bool FocusNavigator::BoardTakesSwipes() const {
    World& w = world();
    using S = UICanvas::UIState;
    const S state = UICanvas::CurrentState(w);
    if ((state != S::Home && state != S::Ingame) || SwipeDirection::Held(w) ||
        UICanvas::FinishScreenPending(w))
        return false;
    const Screen& screen = Engine::Current().screen();
    return UiTree::HitTest(w, Vec2(screen.width, screen.height) * 0.5f) == nullptr;
}

std::vector<Button*> FocusNavigator::InReadingOrder(World& world) {
    std::vector<Placed> all;
    for (Button* b : UiControls::ReachableTopFirst(world))
        all.push_back(Place(b));
    std::stable_sort(all.begin(), all.end(),
                     [](const Placed& a, const Placed& b) { return a.Centre().y > b.Centre().y; });
    // A row is the buttons whose middles lie within the first one's height.
    std::vector<Button*> out;
    for (std::size_t start = 0; start < all.size();) {
        const float rowBottom = all[start].bounds.min.y;
        std::size_t end = start + 1;
        while (end < all.size() && all[end].Centre().y > rowBottom)
            ++end;
        std::stable_sort(all.begin() + static_cast<std::ptrdiff_t>(start),
                         all.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Placed& a, const Placed& b) { return a.Centre().x < b.Centre().x; });
        for (std::size_t i = start; i < end; ++i)
            out.push_back(all[i].button);
        start = end;
    }
    return out;
}

// Ahead means more ahead than aside (within 45 degrees of the way asked).
// Up and down, with nothing that near, take anything ahead at all, since
// screens are laid out as a column of rows; across a row the focus stops at
// its end instead of jumping to another row.
Button* FocusNavigator::NearestToward(Button& from, const Vec2& direction,
                                      const std::vector<Button*>& candidates) {
    const Placed origin = Place(&from);
    const bool vertical = direction.y != 0;
    Button* best = nullptr;
    bool bestInCone = false;
    float bestScore = 0;
    for (Button* b : candidates) {
        if (b == &from) continue;
        const Placed p = Place(b);
        const Vec2 d = p.Centre() - origin.Centre();
        const float ahead = glm::dot(d, direction);
        const float sideways = std::abs(d.x * direction.y - d.y * direction.x);
        const bool inCone = ahead >= sideways;
        if (ahead <= 1.0f || (!inCone && !vertical)) continue;
        const float score = ahead + kSidewaysWeight * sideways;
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore))
            best = b, bestScore = score, bestInCone = inCone;
    }
    return best;
}

void FocusNavigator::OnFrame() {
    if (!Engine::HasCurrent()) return;
    const bool board = BoardTakesSwipes();
    // Back on the board from a menu, the moves are the board's again.
    if (board && !wasBoard_) engaged_ = false;
    wasBoard_ = board;
    for (const KeyPress& key : Engine::Current().input().Keys())
        Handle(key, board);
    KeepFocusOnScreen();
    PlaceRing();
}

void FocusNavigator::Handle(const KeyPress& key, bool board) {
    KeyBindings& bindings = KeyBindings::Of(world());
    if (bindings.capturing) {
        Capture(bindings, key);
        return;
    }
    const std::optional<Action> action = bindings.ActionOf(key);
    if (!action) return;
    const bool move = DirectionOf(*action) != Vec2(0, 0);
    if (move && board && !engaged_) {
        Swipe(DirectionOf(*action));
        return;
    }
    // The first key on a menu (or Tab over the board) shows where the focus is, and does nothing else.
    if (!engaged_ || !focused_) {
        engaged_ = true;
        const std::vector<Button*> order = InReadingOrder(world());
        Show(order.empty() ? nullptr : order.front());
        return;
    }
    if (move)
        Move(DirectionOf(*action));
    else if (*action == Action::Press)
        Press();
    else
        Step(*action == Action::Next ? 1 : -1);
}

// A key that always works cannot be taken, and puts the question away.
void FocusNavigator::Capture(KeyBindings& bindings, const KeyPress& key) {
    const Action action = *bindings.capturing;
    bindings.capturing.reset();
    bindings.Bind(action, key.name);
}

void FocusNavigator::Move(const Vec2& direction) {
    Button* from = focused_.get();
    if (!from) return;
    if (Button* next = NearestToward(*from, direction, UiControls::ReachableTopFirst(world()))) {
        Show(next);
        return;
    }
    // At the edge of what a list shows, the list scrolls on to bring more in.
    if (ScrollView* list = ListHolding(*from); list && direction.y != 0) list->TurnWheel(direction.y);
}

void FocusNavigator::Step(int by) {
    const std::vector<Button*> order = InReadingOrder(world());
    if (order.empty()) return;
    const auto at = std::find(order.begin(), order.end(), focused_.get());
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    const std::ptrdiff_t i = at == order.end() ? 0 : ((at - order.begin()) + by + n) % n;
    Show(order[static_cast<std::size_t>(i)]);
}

void FocusNavigator::Press() {
    Button* b = focused_.get();
    if (!b) return;
    // Pressed as a tap presses it, so it gives the same feedback.
    b->PointerDown();
    b->PointerUp(true);
}

void FocusNavigator::Show(Button* button) {
    // Said in the log, so that a player's report (or a test from outside the window) can tell where it went.
    if (button && focused_.get() != button) Log::Info("Focus on \"" + button->gameObject().name + "\"");
    focused_ = Ref<Button>(button);
    if (!button) return;
    if (ScrollView* list = ListHolding(*button))
        if (const RectTransform* rt = button->gameObject().Get<RectTransform>()) list->ScrollToCenter(*rt);
}

// A focused button that the screen no longer offers (the screen changed, a
// prompt came over it) hands the focus to the first one of what is shown.
void FocusNavigator::KeepFocusOnScreen() {
    if (!engaged_) return;
    const std::vector<Button*> reachable = UiControls::ReachableTopFirst(world());
    if (focused_ && std::find(reachable.begin(), reachable.end(), focused_.get()) != reachable.end()) return;
    const std::vector<Button*> order = InReadingOrder(world());
    Show(order.empty() ? nullptr : order.front());
}

void FocusNavigator::PlaceRing() {
    RectTransform* frame = ring.get();
    if (!frame) return;
    Button* b = Focused();
    frame->gameObject().SetActive(b != nullptr);
    const Canvas* canvas = frame->GetCanvas();
    if (!b || !canvas) return;
    const Box screen = ScreenBounds(*b);
    const Vec2 lo = canvas->ScreenToCanvas(screen.min) - Vec2(margin);
    const Vec2 hi = canvas->ScreenToCanvas(screen.max) + Vec2(margin);
    frame->PlaceInParent(UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void FocusNavigator::Swipe(const Vec2& direction) {
    const Screen& screen = Engine::Current().screen();
    const Vec2 size(screen.width, screen.height);
    swipeFingers_.push_back(Engine::Current().input().InjectSwipe(
        direction, std::min(size.x, size.y) * kKeySwipeFraction, size * 0.5f));
}

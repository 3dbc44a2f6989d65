/*
 * Keeps a single banner per world, built on first use and then reused with new text. Show finds or
 * makes it, sets the text, activates the root and starts a timed sequence that deactivates it
 * again. The handle of that sequence is the state shared between Show and HideAfter.
 */
#include "platform/ui/NoticeBanner.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr const char* kObjectName = "Notice Banner";
constexpr float kStripHeight = 220;
} // namespace

NoticeBanner& NoticeBanner::FindOrMake(World& world) {
    // Only root objects are searched, which is enough because the component is added to a root
    // below.
    for (GameObject* root : world.Roots())
        if (NoticeBanner* banner = root->Get<NoticeBanner>()) return *banner;
    GameObject& root = world.CreateObject(kObjectName);
    world.KeepAcrossLoads(root);
    root.Add<Canvas>().sortingOrder = kSortingOrder;
    GameObject& strip = world.CreateObject("Strip", &root);
    auto& rect = strip.Add<RectTransform>();
    // Anchored along the parent's top edge with the pivot on top, the strip spans the full width
    // and hangs down from that edge.
    rect.anchorMin = Vec2(0, 1);
    rect.anchorMax = Vec2(1, 1);
    rect.pivot = Vec2(0.5f, 1);
    rect.sizeDelta = Vec2(0, kStripHeight);
    auto& backing = strip.Add<Image>();
    backing.color = Rgba{0.08f, 0.08f, 0.1f, 0.85f};
    GameObject& text = world.CreateObject("Text", &strip);
    auto& textRect = text.Add<RectTransform>();
    textRect.Stretch();
    // The pivot stays centred, so this leaves 30 units on the left and right and 15 above and
    // below.
    textRect.sizeDelta = Vec2(-60, -30); // a margin inside the strip
    auto& label = text.Add<Label>();
    label.fontSize = 44;
    label.autoSize = true;
    auto& banner = root.Add<NoticeBanner>();
    banner.label_ = &label;
    root.SetActive(false);
    return banner;
}

void NoticeBanner::Show(World& world, const std::string& text, double seconds) {
    NoticeBanner& banner = FindOrMake(world);
    banner.label_->SetText(text);
    banner.gameObject().SetActive(true);
    // Without this a second notice would be cut short: shown at 0 s and again at 4 s for 6 s each,
    // the first timer would hide it at 6 s, not 10 s.
    if (banner.hiding_) banner.StopSequence(banner.hiding_);
    banner.hiding_ = banner.StartSequence(banner.HideAfter(seconds));
}

std::string NoticeBanner::Showing(World& world) {
    for (GameObject* root : world.Roots())
        if (NoticeBanner* banner = root->Get<NoticeBanner>())
            return banner->gameObject().ActiveSelf() ? banner->label_->text : std::string();
    return {};
}

Sequence NoticeBanner::HideAfter(double seconds) {
    co_await RealSeconds(seconds);
    // Cleared so that the next Show does not try to stop a sequence that has already run out.
    hiding_ = 0;
    gameObject().SetActive(false);
}

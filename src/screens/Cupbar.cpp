/*
 * Shows a progress value by cross-fading the filled cups and moving a marker over the next one.
 * SetValue derives the slot count from the children, then runs FillSlots before PlaceMarker,
 * because the marker step fades out a slot that the fill step has just reset.
 */
#include "screens/Cupbar.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFade.h"

namespace {

Graphic* GraphicOf(GameObject* slot, std::size_t child) {
    GameObject* o = slot ? slot->Child(child) : nullptr;
    return o ? o->Get<Graphic>() : nullptr;
}

} // namespace

void Cupbar::SetValue(int value) {
    // The marker is not a slot: six children make five slots, and value 2 then fills slots 0 and 1
    // and marks slot 2.
    const int slots = static_cast<int>(gameObject().Children().size()) - 1;
    if (slots < 0) return;
    FillSlots(value, slots);
    PlaceMarker(value, slots);
}

void Cupbar::FillSlots(int value, int slots) {
    for (int i = 0; i < slots; ++i) {
        GameObject* slot = gameObject().Child(static_cast<std::size_t>(i));
        Graphic* filled = GraphicOf(slot, 0);
        // Unfilled cups start hidden, so lowering the value drops them at once instead of fading
        // them out.
        if (filled && i >= value) filled->SetAlpha(0);
        if (Graphic* empty = GraphicOf(slot, 1)) empty->SetAlpha(1);
        if (filled) filled->CrossFadeAlpha(i < value ? 1.0f : 0.0f, kFadeSeconds, true);
    }
}

// The marker sits on the next cup to win: none while the progress is
// negative (a fresh start's first levels) or past the end of the row.
void Cupbar::PlaceMarker(int value, int slots) {
    GameObject* marker = gameObject().Child(static_cast<std::size_t>(slots));
    if (!marker) return;
    if (value < 0 || value >= slots - 1) {
        marker->SetActive(false);
        return;
    }
    GameObject* slot = gameObject().Child(static_cast<std::size_t>(value));
    RectTransform* markerRect = marker->Get<RectTransform>();
    const RectTransform* slotRect = slot->Get<RectTransform>();
    if (markerRect && slotRect) markerRect->anchoredPosition = slotRect->anchoredPosition;
    marker->SetActive(true);
    // FillSlots has set the empty cup to full alpha, so it fades out beneath the marker.
    UiFade::CrossFadeAlphaRecursively(*slot, 0.0f, kFadeSeconds, true);
}

/*
 * Switches the mark on or off to match the marks setting, on creation and at each settings change.
 * The listener captures this object and is registered under it, so OnDestroy must remove it.
 */
#include "presentation/ColourMark.h"

#include "platform/core/FieldVisitor.h"
#include "presentation/AccessSettings.h"

void ColourMark::Fields(FieldVisitor& v) {
    v.Field("mark", mark);
}

void ColourMark::OnCreate() {
    Show();
    AccessSettings::Of(world()).onChanged.AddListener([this] { Show(); }, this);
}

void ColourMark::OnDestroy() {
    AccessSettings::Of(world()).onChanged.RemoveListenersOf(this);
}

void ColourMark::Show() {
    if (GameObject* m = mark.get()) m->SetActive(AccessSettings::MarksShown(world()));
}

/*
 * Keeps the settings in members that are loaded from Prefs once, at construction, and written back
 * by each setter. A setter updates its member and Prefs before raising onChanged, so listeners
 * already read the new value. The text size also drives the world's TextScale, as a factor of its
 * percentage.
 */
#include "presentation/AccessSettings.h"

#include "platform/core/World.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/TextScale.h"
#include "platform/window/Display.h"

#include <algorithm>

AccessSettings::AccessSettings(World& world) : world_(world) {
    Load();
}

AccessSettings& AccessSettings::Of(World& world) {
    return world.System<AccessSettings>();
}

void AccessSettings::Load() {
    Prefs& prefs = Prefs::Of(world_);
    // With no stored key marks are on; only a stored 0 turns them off.
    marks_ = !prefs.HasKey(kMarksKey) || prefs.GetInt(kMarksKey) != 0;
    // Until the player chooses, the desktop's own wish for less motion holds, where the window can tell it.
    reducedMotion_ = prefs.HasKey(kReducedMotionKey) ? prefs.GetInt(kReducedMotionKey) != 0
                                                     : Display::PrefersReducedMotion();
    textSize_ = StoredTextSize(world_);
    ApplyTextSize();
}

int AccessSettings::StoredTextSize(World& world) {
    Prefs& prefs = Prefs::Of(world);
    const int size = prefs.HasKey(kTextSizeKey) ? prefs.GetInt(kTextSizeKey) : kTextSizes[0];
    // The first entry of kTextSizes doubles as the default, so a stored 110 reads as 100.
    return std::find(kTextSizes.begin(), kTextSizes.end(), size) != kTextSizes.end() ? size : kTextSizes[0];
}

void AccessSettings::Register() {
    // Reads Prefs directly, so the scale is right even before anything asks for this world's
    // AccessSettings. A stored 125 gives 1.25.
    World::AddSystemSetup<TextScale>("text size", [](World& world, TextScale& scale) {
        scale.factor = static_cast<float>(StoredTextSize(world)) / 100.0f;
    });
}

void AccessSettings::ApplyTextSize() const {
    world_.System<TextScale>().factor = static_cast<float>(textSize_) / 100.0f;
}

void AccessSettings::SetMarks(bool on) {
    marks_ = on;
    Prefs::Of(world_).SetInt(kMarksKey, on ? 1 : 0);
    onChanged.Raise();
}

void AccessSettings::SetReducedMotion(bool on) {
    reducedMotion_ = on;
    Prefs::Of(world_).SetInt(kReducedMotionKey, on ? 1 : 0);
    onChanged.Raise();
}

void AccessSettings::SetTextSize(int percent) {
    // A size that is not offered changes nothing: no write and no event.
    if (std::find(kTextSizes.begin(), kTextSizes.end(), percent) == kTextSizes.end()) return;
    textSize_ = percent;
    Prefs::Of(world_).SetInt(kTextSizeKey, percent);
    // The scale is set before the event, so listeners that lay out text find the new factor.
    ApplyTextSize();
    onChanged.Raise();
}

void AccessSettings::Advance(Setting setting) {
    switch (setting) {
    case Setting::Marks:
        SetMarks(!marks_);
        break;
    case Setting::ReducedMotion:
        SetReducedMotion(!reducedMotion_);
        break;
    case Setting::TextSize: {
        const auto at = std::find(kTextSizes.begin(), kTextSizes.end(), textSize_);
        // Repeated presses go 100, 125, 150 and back to 100, following the array's order.
        SetTextSize(at + 1 == kTextSizes.end() || at == kTextSizes.end() ? kTextSizes[0] : *(at + 1));
        break;
    }
    }
}

/*
 * Applies the toggle to the vibration flag, then to the base button.
 */
#include "presentation/VibrationToggleButton.h"

#include "platform/input/Vibration.h"

void VibrationToggleButton::SetState(bool s) {
    Vibration::SetEnabled(s);
    SVToggleButton::SetState(s);
}

#include "presentation/VibrationToggleButton.h"

#include "platform/Vibration.h"

void VibrationToggleButton::SetState(bool s) {
    Vibration::SetEnabled(s);
    SVToggleButton::SetState(s);
}

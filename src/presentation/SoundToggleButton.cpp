/*
 * Applies the toggle to the global listener volume, then to the base button.
 */
#include "presentation/SoundToggleButton.h"

#include "platform/audio/AudioListener.h"

void SoundToggleButton::SetState(bool s) {
    AudioListener::SetVolume(s ? 1.0f : 0.0f);
    SVToggleButton::SetState(s);
}

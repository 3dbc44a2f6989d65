/*
 * Keeps the master volume in one process-wide variable, limited to 0..1, and passes changes to the
 * current output.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioDevice.h"

#include <algorithm>

namespace {
float gVolume = 1;
} // namespace

void AudioListener::SetVolume(float volume) {
    gVolume = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice::Current().SetListenerVolume(gVolume);
}

float AudioListener::Volume() {
    return gVolume;
}

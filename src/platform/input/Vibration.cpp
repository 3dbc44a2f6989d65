#include "platform/input/Vibration.h"

namespace {
bool gEnabled = true;
Vibration::Backend gBackend;
std::vector<int> gPulses;
int gCancels = 0;
} // namespace

bool Vibration::IsEnabled() { return gEnabled; }
void Vibration::SetEnabled(bool enabled) { gEnabled = enabled; }

void Vibration::Vibrate(int ms) {
    if (ms <= 0) return;
    gPulses.push_back(ms);
    if (gBackend.rumble) gBackend.rumble(ms);
}

void Vibration::VibratePattern(const std::vector<int>& pattern, int repeat) {
    // A rumble motor has no pattern of its own: the pulses are summed into one
    // buzz of the same total length, which is what a player feels anyway.
    // Repetition would never end on a gamepad, so only one round is played.
    (void)repeat;
    int total = 0;
    for (std::size_t i = 1; i < pattern.size(); i += 2) {
        gPulses.push_back(pattern[i]);
        total += pattern[i];
    }
    if (total > 0 && gBackend.rumble) gBackend.rumble(total);
}

void Vibration::Cancel() {
    ++gCancels;
    if (gBackend.stop) gBackend.stop();
}

void Vibration::TapVibrate(bool longTap) {
    if (!gEnabled) return;
    Vibrate(longTap ? 100 : 40);
}

void Vibration::SetBackend(Backend backend) { gBackend = std::move(backend); }
const std::vector<int>& Vibration::Pulses() { return gPulses; }
int Vibration::CancelCount() { return gCancels; }
void Vibration::ResetRecord() {
    gPulses.clear();
    gCancels = 0;
}

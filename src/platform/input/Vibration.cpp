#include "platform/input/Vibration.h"

#include <algorithm>
#include <atomic>

namespace {
// Read by every thread that plays a board, set by the game's own.
std::atomic<bool> gEnabled = true;
thread_local int tMutes = 0;
Vibration::Backend gBackend;
std::vector<int> gPulses;
std::vector<Vibration::Pulse> gTimeline;
int gCancels = 0;
} // namespace

bool Vibration::IsEnabled() {
    return tMutes == 0 && gEnabled;
}
void Vibration::SetEnabled(bool enabled) {
    gEnabled = enabled;
}

void Vibration::Vibrate(int ms) {
    if (ms <= 0) return;
    gPulses.push_back(ms);
    if (gBackend.rumble) gBackend.rumble(ms);
}

// Odd entries are pulses and both kinds advance the clock: {100, 40, 50, 60} gives 40 ms at 100
// and 60 ms at 190. Negative lengths count as zero.
std::vector<Vibration::Pulse> Vibration::Timeline(const std::vector<int>& pattern) {
    std::vector<Pulse> pulses;
    int at = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int ms = std::max(0, pattern[i]);
        if (i % 2 == 1 && ms > 0) pulses.push_back({at, ms});
        at += ms;
    }
    return pulses;
}

void Vibration::VibratePattern(const std::vector<int>& pattern, int repeat) {
    // Repetition would never end on a gamepad, so one round is played.
    (void)repeat;
    gTimeline = Timeline(pattern);
    for (const Pulse& p : gTimeline)
        gPulses.push_back(p.ms);
    if (gTimeline.empty()) return;
    // For that example the single buzz lasts 190 + 60 - 100 = 150 ms, inner pause included.
    if (gBackend.play) {
        gBackend.play(gTimeline);
    } else if (gBackend.rumble) {
        // A backend that cannot keep time buzzes once, from the first pulse
        // to the end of the last.
        gBackend.rumble(gTimeline.back().startMs + gTimeline.back().ms - gTimeline.front().startMs);
    }
}

void Vibration::Cancel() {
    ++gCancels;
    if (gBackend.stop) gBackend.stop();
}

Vibration::Mute::Mute() {
    ++tMutes;
}
Vibration::Mute::~Mute() {
    --tMutes;
}

void Vibration::TapVibrate(bool longTap) {
    if (!IsEnabled()) return;
    Vibrate(longTap ? 100 : 40);
}

void Vibration::SetBackend(Backend backend) {
    gBackend = std::move(backend);
}
const std::vector<int>& Vibration::Pulses() {
    return gPulses;
}
const std::vector<Vibration::Pulse>& Vibration::LastTimeline() {
    return gTimeline;
}
int Vibration::CancelCount() {
    return gCancels;
}
void Vibration::ResetRecord() {
    gPulses.clear();
    gTimeline.clear();
    gCancels = 0;
}

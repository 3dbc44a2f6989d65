/*
 * Turns vibration calls into navigator.vibrate patterns, which are lists of milliseconds. The
 * constructor registers three lambdas as the backend, for a single buzz, a timed series and a
 * stop, and the destructor puts an empty backend in their place.
 */
#include "platform/window/html5/BrowserVibration.h"

#include "platform/input/Vibration.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

// clang-format off
EM_JS(void, kerf_vibrate, (const int* lengths, int count), {
    if (typeof navigator === 'undefined' || !navigator.vibrate) return;
    const pattern = [];
    for (let i = 0; i < count; ++i) pattern.push(HEAP32[(lengths >> 2) + i]);
    try { navigator.vibrate(pattern); } catch (e) {}
});
EM_JS(int, kerf_can_vibrate, (), {
    return typeof navigator !== 'undefined' && !!navigator.vibrate;
});
// clang-format on

namespace {
void Play(const std::vector<int>& lengths) {
    kerf_vibrate(lengths.data(), static_cast<int>(lengths.size()));
}

// The browser's pattern alternates buzz and pause, beginning with a buzz; the pulses say when each
// buzz starts and how long it lasts.
std::vector<int> BrowserPattern(const std::vector<Vibration::Pulse>& pulses) {
    std::vector<int> lengths;
    int at = 0;
    for (const Vibration::Pulse& p : pulses) {
        // Pulses at 100 ms for 50 and at 200 ms for 30 give 0, 100, 50, 50, 30: the zero buzz in
        // front lets the pattern open with a pause. An overlapping pulse gets a pause of 0, which
        // keeps the alternation.
        const int pause = std::max(0, p.startMs - at);
        if (lengths.empty() && pause > 0) lengths.push_back(0);
        if (!lengths.empty()) lengths.push_back(pause);
        lengths.push_back(p.ms);
        at = p.startMs + p.ms;
    }
    return lengths;
}
} // namespace

BrowserVibration::BrowserVibration() {
    Vibration::Backend backend;
    backend.rumble = [](int ms) { Play({ms}); };
    backend.play = [](const std::vector<Vibration::Pulse>& pulses) { Play(BrowserPattern(pulses)); };
    // A new pattern replaces the running one, so a zero-length buzz ends it.
    backend.stop = [] { Play({0}); };
    Vibration::SetBackend(std::move(backend));
}

BrowserVibration::~BrowserVibration() {
    Vibration::SetBackend({});
}

bool BrowserVibration::Available() {
    return kerf_can_vibrate() != 0;
}

#pragma once
// Device vibration: a global enabled flag (on at start) and the operations
// the game uses. The millisecond and pattern calls do not test the flag;
// their callers do. A backend (a gamepad's rumble) does the shaking; with
// none the calls are recorded and nothing moves.
#include <functional>
#include <vector>

class Vibration {
public:
    struct Backend {
        std::function<void(int ms)> rumble;
        std::function<void()> stop;
    };

    static bool IsEnabled();
    static void SetEnabled(bool enabled);
    static void Vibrate(int ms);
    // Alternating pause and pulse lengths in milliseconds, beginning with a
    // pause; `repeat` is the index to loop from, -1 for none.
    static void VibratePattern(const std::vector<int>& pattern, int repeat);
    static void Cancel();
    // Does nothing unless enabled; 100 ms for a long tap, 40 ms for a short.
    static void TapVibrate(bool longTap);

    static void SetBackend(Backend backend);
    // Every pulse requested so far (ms), and how many cancels, for tests.
    static const std::vector<int>& Pulses();
    static int CancelCount();
    static void ResetRecord();
};

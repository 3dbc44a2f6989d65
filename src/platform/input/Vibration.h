#pragma once
// Device vibration: a global enabled flag (on at start) and the operations
// the game uses. The millisecond and pattern calls do not test the flag;
// their callers do. A backend (a gamepad's rumble) does the shaking; with
// none the calls are recorded and nothing moves.
#include <functional>
#include <vector>

class Vibration {
  public:
    // One buzz of a pattern: when it starts, counted from the pattern's
    // start, and how long it lasts.
    struct Pulse {
        int startMs = 0;
        int ms = 0;
        bool operator==(const Pulse&) const = default;
    };
    struct Backend {
        std::function<void(int ms)> rumble;
        // Plays the pulses at their times; a new pattern or a stop ends the
        // one playing.
        std::function<void(const std::vector<Pulse>&)> play;
        std::function<void()> stop;
    };

    // Off on a thread that holds a Mute, whatever the setting; the setting
    // itself is the player's and only SetEnabled changes it.
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    // While it lives, the thread that made it vibrates nothing: a search
    // playing boards beside the game is no game being played, and the
    // player's setting must not be turned off under the game for it.
    class Mute {
      public:
        Mute();
        ~Mute();
        Mute(const Mute&) = delete;
        Mute& operator=(const Mute&) = delete;
    };
    static void Vibrate(int ms);
    // Alternating pause and pulse lengths in milliseconds, beginning with a
    // pause; `repeat` is the index to loop from, -1 for none.
    static void VibratePattern(const std::vector<int>& pattern, int repeat);
    static void Cancel();
    // Does nothing unless enabled; 100 ms for a long tap, 40 ms for a short.
    static void TapVibrate(bool longTap);

    // Where each pulse of a pattern falls (one round).
    static std::vector<Pulse> Timeline(const std::vector<int>& pattern);

    static void SetBackend(Backend backend);
    // Every pulse requested so far (ms), the timeline of the last pattern,
    // and how many cancels, for tests.
    static const std::vector<int>& Pulses();
    static const std::vector<Pulse>& LastTimeline();
    static int CancelCount();
    static void ResetRecord();
};

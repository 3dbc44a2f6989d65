/*
 * Turns swipe letters and tap texts into queued input, then plays it into Input as frame numbers
 * come in. Parse fills both queues and must run first; Feed then presses and releases taps at
 * exact frame numbers and sends swipes one at a time. Taps ignore the board's state, while the
 * first swipe waits for it.
 */
#include "app/ScriptedInput.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {
// Each tap gets its own finger id, 900 plus its index, so overlapping taps stay apart.
constexpr int kTapFinger = 900;
constexpr int kTapFrames = 2; // a quick tap: down, then up two frames later
} // namespace

bool ScriptedInput::Parse(const std::string& swipes, const std::vector<std::string>& taps,
                          std::string& error) {
    for (char c : swipes) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'U':
        case 'N':
            swipes_.emplace_back(0, 1);
            break;
        case 'R':
        case 'E':
            swipes_.emplace_back(1, 0);
            break;
        case 'D':
        case 'S':
            swipes_.emplace_back(0, -1);
            break;
        case 'L':
        case 'W':
            swipes_.emplace_back(-1, 0);
            break;
        case ' ':
        case ',':
            break;
        default:
            error = std::string("--swipes takes the letters U, R, D and L, not '") + c + "'";
            return false;
        }
    }
    for (const std::string& t : taps) {
        float x = 0, y = 0;
        long long f = 0;
        char tail = 0;
        // The extra %c catches trailing text: "10,20@5" converts 3 fields, while "10,20@5x"
        // converts 4 and is refused.
        if (std::sscanf(t.c_str(), "%f,%f@%lld%c", &x, &y, &f, &tail) != 3 || f < 0) {
            error = "--tap needs X,Y@FRAME (window pixels from the top left), not \"" + t + "\"";
            return false;
        }
        taps_.push_back({Vec2(x, y), f});
    }
    return true;
}

void ScriptedInput::Feed(long long frame, bool boardReady, Input& input, const Screen& screen) {
    for (std::size_t i = 0; i < taps_.size(); ++i) {
        const Tap& t = taps_[i];
        const int id = kTapFinger + static_cast<int>(i);
        // Taps measure y down from the top, so it is flipped here: y 60 on a screen 960 high
        // becomes 900.
        const Vec2 p(t.position.x, static_cast<float>(screen.height) - t.position.y);
        if (frame == t.frame) input.PressFinger(id, p);
        if (frame == t.frame + kTapFrames) input.ReleaseFinger(id);
    }
    if (nextSwipe_ >= swipes_.size()) return;
    // Negative means no swipe has been sent yet, so boardReady gates only the first. If that goes
    // at frame 100, the next go at 140 and 180 whatever the board is doing.
    if (nextSwipeFrame_ < 0) {
        if (!boardReady) return;
        nextSwipeFrame_ = frame;
    }
    if (frame < nextSwipeFrame_) return;
    const float shorter = static_cast<float>(std::min(screen.width, screen.height));
    input.InjectSwipe(swipes_[nextSwipe_++], shorter * 0.2f, Vec2(screen.width, screen.height) * 0.5f);
    nextSwipeFrame_ = frame + kFramesBetweenSwipes;
}

#pragma once
// Input given on the command line, played into the window as a person
// would: swipes (one every 40 frames once the board is ready and still)
// and taps at window pixels (x right, y down, as a mouse reports them).
#include "platform/core/Math.h"

#include <string>
#include <vector>

class Input;
struct Screen;

class ScriptedInput {
  public:
    static constexpr int kFramesBetweenSwipes = 40;

    // `swipes`: letters U, R, D, L (or N, E, S, W); spaces and commas are
    // ignored. Each tap: "X,Y@FRAME".
    bool Parse(const std::string& swipes, const std::vector<std::string>& taps, std::string& error);
    // Called once per frame before the engine steps.
    void Feed(long long frame, bool boardReady, Input& input, const Screen& screen);

    const std::vector<Vec2>& Swipes() const { return swipes_; }
    struct Tap {
        Vec2 position;
        long long frame;
    };
    const std::vector<Tap>& Taps() const { return taps_; }

  private:
    std::vector<Vec2> swipes_;
    std::vector<Tap> taps_;
    std::size_t nextSwipe_ = 0;
    long long nextSwipeFrame_ = -1;
};

// The mouse wheel reaches the input step as turns over the pointer, the way
// the window reports them: smooth fractions kept, a flipped wheel turned
// back, window points made into pixels from the bottom.
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "platform/engine/Engine.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Pushes made-up SDL wheel events through the window and checks the turns the input step reports.
// Each case goes through the event queue, one PumpEvents and one Step, after which exactly one
// turn must be waiting. A second Step must clear it, which also leaves the next case a clean
// start.
TEST(MouseWheel, TurnsArriveOverThePointerInNotchesAwayFromThePlayer) {
    RUN_WITH_A_DISPLAY();
    std::string error;
    std::unique_ptr<Window> window = OpenTestWindow(300, 400, error);
    ASSERT_TRUE(window) << error;
    Engine engine;
    window->PumpEvents(engine.input(), engine.screen());
    struct Case {
        const char* name;
        float preciseY;
        Uint32 direction;
        float notches;
    };
    const Case cases[] = {
        {"away", 1, SDL_MOUSEWHEEL_NORMAL, 1},
        {"towards, half a notch", -0.5f, SDL_MOUSEWHEEL_NORMAL, -0.5f},
        {"flipped", 2, SDL_MOUSEWHEEL_FLIPPED, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The window is found through the current GL context, so the event carries the id of the
        // one under test.
        e.wheel.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.wheel.which = 0;
        // The cast cuts -0.5 to 0, so only preciseY carries the half notch.
        e.wheel.y = static_cast<Sint32>(c.preciseY);
        e.wheel.preciseY = c.preciseY;
        e.wheel.direction = c.direction;
        e.wheel.mouseX = 100;
        e.wheel.mouseY = 50;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window->PumpEvents(engine.input(), engine.screen());
        engine.input().Step();
        ASSERT_EQ(engine.input().WheelTurns().size(), 1u);
        const WheelTurn turn = engine.input().WheelTurns().front();
        EXPECT_FLOAT_EQ(turn.notches, c.notches);
        // Pixels per window point: at scale 2 the pointer (100, 50) becomes (200, 700) in an
        // 800-pixel-high screen.
        const float scale = static_cast<float>(engine.screen().width) / 300.0f;
        EXPECT_NEAR(turn.screenPosition.x, 100 * scale, 1);
        EXPECT_NEAR(turn.screenPosition.y, static_cast<float>(engine.screen().height) - 50 * scale, 1);
        engine.input().Step();
        EXPECT_TRUE(engine.input().WheelTurns().empty()) << "each turn counts in one frame";
    }
}

} // namespace

// A gamepad plays as the keys do. The pad is SDL's virtual one, plugged into
// the real window, so the events take the path a connected pad's would.
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputButtons.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives the engine's input from a virtual gamepad and reads the outcome back as finger swipes.
// Open must come first; after that Press and Stick set the pad's state, and Pump turns it into
// events that the window passes to the input. Swipes runs the input steps and returns where the
// resulting fingers went, as unit directions. Along then demands exactly one swipe in the expected
// direction.
struct Pad {
    std::unique_ptr<Window> window;
    Engine engine;
    SDL_Joystick* joystick = nullptr;

    void Open() {
        std::string error;
        window = OpenTestWindow(300, 400, error);
        ASSERT_TRUE(window) << error;
        // Sized by the controller enums' own counts, so their enumerators serve as button and axis
        // indices in Press and Stick.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_TRUE(joystick) << SDL_GetError();
        Pump(); // the window takes the pad on its "added" event
    }
    ~Pad() {
        // Null when Open stopped early. Detaching takes a device index, not an instance id, so the
        // id is read before closing and then looked up in the device list.
        if (joystick) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            SDL_JoystickClose(joystick);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }
    WindowEvents Pump() {
        // The virtual setters only store a state; this update makes events of it.
        SDL_JoystickUpdate();
        return window->PumpEvents(engine.input(), engine.screen());
    }
    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        // Kept from the pump that sees the button down; the release pump's result is dropped.
        last = Pump();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        Pump();
    }
    void Stick(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
        Pump();
    }
    // Where the fingers the input steps put down went: one unit step per swipe.
    std::vector<Vec2> Swipes() {
        std::vector<std::shared_ptr<const Finger>> fingers;
        const auto id = engine.input().onFingerDown.AddListener(
            [&](std::shared_ptr<const Finger> f) { fingers.push_back(f); });
        for (int i = 0; i < 20; ++i)
            engine.input().Step();
        // The listener writes to a local by reference, so it must be gone before this returns.
        engine.input().onFingerDown.RemoveListener(id);
        std::vector<Vec2> out;
        for (const auto& f : fingers) {
            const Vec2 d = f->screenPosition - f->startScreenPosition;
            // Skips fingers that hardly moved, which also keeps a zero vector out of normalize.
            if (glm::length(d) > 1) out.push_back(glm::normalize(d));
        }
        return out;
    }
    WindowEvents last;
};

::testing::AssertionResult Along(const std::vector<Vec2>& swipes, Vec2 direction) {
    if (swipes.size() != 1) return ::testing::AssertionFailure() << swipes.size() << " swipes";
    if (glm::length(swipes[0] - direction) > 1e-3f)
        return ::testing::AssertionFailure() << "swiped " << swipes[0].x << "," << swipes[0].y;
    return ::testing::AssertionSuccess();
}

TEST(Gamepad, ArrowsAndTheStickSwipeBBacksOut) {
    RUN_WITH_A_DISPLAY();
    Pad pad;
    ASSERT_NO_FATAL_FAILURE(pad.Open());
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_TRUE(Along(pad.Swipes(), Vec2(1, 0)));
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_TRUE(Along(pad.Swipes(), Vec2(0, 1)));
    // Pushed up (the stick's y runs downwards) swipes once, however long it is held.
    pad.Stick(0, -32000);
    pad.Stick(0, -30000);
    EXPECT_TRUE(Along(pad.Swipes(), Vec2(0, 1)));
    pad.Stick(0, 0);
    // Slightly off axis: unsnapped, this would give about (-0.998, -0.062), outside Along's
    // tolerance.
    pad.Stick(-32000, 2000);
    EXPECT_TRUE(Along(pad.Swipes(), Vec2(-1, 0))) << "again once it came back to rest";
    pad.Stick(0, 0);
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(pad.last.back);
    EXPECT_TRUE(pad.Swipes().empty());
}

} // namespace

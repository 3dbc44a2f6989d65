// A gamepad plays as the keys do: the window reports its buttons and stick
// pushes as keys of its own, which the game then reads as the keyboard's.
// The pad is SDL's virtual one, plugged into the real window, so the events
// take the path a connected pad's would.
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputButtons.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Pad {
    std::unique_ptr<Window> window;
    Engine engine;
    SDL_Joystick* joystick = nullptr;

    void Open() {
        std::string error;
        window = OpenTestWindow(300, 400, error);
        ASSERT_TRUE(window) << error;
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_TRUE(joystick) << SDL_GetError();
        Pump(); // the window takes the pad on its "added" event
    }
    ~Pad() {
        if (joystick) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            SDL_JoystickClose(joystick);
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }
    WindowEvents Pump() {
        SDL_JoystickUpdate();
        return window->PumpEvents(engine.input(), engine.screen());
    }
    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        last = Pump();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        Pump();
    }
    void Stick(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
        Pump();
    }
    // The keys the input steps delivered since the last call.
    std::vector<std::string> Keys() {
        std::vector<std::string> out;
        for (int i = 0; i < 20; ++i) {
            engine.input().Step();
            for (const KeyPress& k : engine.input().Keys())
                out.push_back(k.name);
        }
        return out;
    }
    WindowEvents last;
};

using Keys = std::vector<std::string>;

TEST(Gamepad, ArrowsTheStickAAndTheShouldersArriveAsKeysBBacksOut) {
    RUN_WITH_A_DISPLAY();
    Pad pad;
    ASSERT_NO_FATAL_FAILURE(pad.Open());
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(pad.Keys(), Keys{"Pad Right"});
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(pad.Keys(), Keys{"Pad Up"});
    // Pushed up (the stick's y runs downwards) moves once, however long it is held.
    pad.Stick(0, -32000);
    pad.Stick(0, -30000);
    EXPECT_EQ(pad.Keys(), Keys{"Pad Up"});
    pad.Stick(0, 0);
    pad.Stick(-32000, 2000);
    EXPECT_EQ(pad.Keys(), Keys{"Pad Left"}) << "again once it came back to rest";
    pad.Stick(0, 0);
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    pad.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    pad.Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(pad.Keys(), (Keys{"Pad A", "Pad RB", "Pad LB"}));
    pad.Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(pad.last.back);
    EXPECT_TRUE(pad.Keys().empty()) << "B is the back key, not a key the game reads";
}

} // namespace

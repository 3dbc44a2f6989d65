// A gamepad plays as the keys do: the window reports its buttons and stick
// pushes as keys of its own, which the game then reads as the keyboard's.
// The pad is SDL's virtual one, plugged into the real window, so the events
// take the path a connected pad's would.
#include "TestWindow.h"
#include "VirtualDisplay.h"
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/LevelSceneBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputButtons.h"
#include "platform/ui/Button.h"
#include "screens/BackButton.h"
#include "screens/FocusNavigator.h"
#include "screens/UICanvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Pad {
    std::unique_ptr<Window> window;
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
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

// The whole game played with the pad alone in the real window: SDL's events
// go through the window into the game's frames as the window program feeds
// them, B as the back press. Home, the first level, its finish, the store and
// home again.
TEST(Gamepad, ThePadAloneGoesFromHomeThroughALevelToTheStoreAndBack) {
    RUN_WITH_A_DISPLAY();
    Pad pad;
    ASSERT_NO_FATAL_FAILURE(pad.Open());
    RegisterGameBehaviours();
    World& world = pad.engine.world();
    LevelSceneBuilder::AddLevelScenes(pad.engine.content());
    ASSERT_TRUE(world.LoadSceneNow("Main").empty());
    // One frame of the window program: the pad's events, the back press, the game's step.
    auto frame = [&] {
        if (pad.Pump().back) BackButton::Press(world);
        pad.engine.Step(1.0f / 60.0f);
    };
    auto until = [&](const std::function<bool()>& done, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            frame();
        }
        return false;
    };
    auto press = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad.joystick, button, 1);
        frame();
        SDL_JoystickSetVirtualButton(pad.joystick, button, 0);
        for (int i = 0; i < 3; ++i)
            frame();
    };
    auto focused = [&] {
        const FocusNavigator* focus = FocusNavigator::Instance(world);
        const Button* b = focus ? focus->Focused() : nullptr;
        return b ? b->gameObject().name : std::string();
    };
    auto state = [&] { return UICanvas::CurrentState(world); };
    using S = UICanvas::UIState;
    ASSERT_TRUE(until([&] { return state() == S::Home && world.System<Board>().IsInitialized(); }));

    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); // the first level's one swipe
    ASSERT_TRUE(until([&] { return state() == S::LevelFinished; })) << UICanvas::StateName(state());
    // The next button unlocks a moment after the finish shows; the shoulder steps to it once it has.
    ASSERT_TRUE(until([&] {
        press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        return focused() == "Next Button";
    }));
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(until([&] { return state() == S::Home; })) << UICanvas::StateName(state());
    ASSERT_TRUE(until(
        [&] {
            press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
            return focused() == "Store Button";
        },
        60));
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(until([&] { return state() == S::StoreScreen; })) << UICanvas::StateName(state());
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(until([&] { return state() == S::Home; })) << UICanvas::StateName(state());
    world.Clear();
}

} // namespace

#pragma once
// Every screen the canvas can show, registered by one line at start (see
// RegisterScreens in ScreensBehaviours.cpp): its state number, the name
// content and the script dump spell it by, and what entering it does. The
// design's states keep their numbers (stored keys and analytics carry them);
// a new screen takes the next free number. A process-wide table filled at
// registration, like the behaviour registry: it holds no game state.
#include "screens/UICanvas.h"

#include <span>
#include <vector>

class ScreenRegistry {
  public:
    using EntryAction = void (*)(UICanvas& canvas);
    struct Screen {
        UICanvas::UIState state = UICanvas::UIState::LastState;
        const char* name = "";
        EntryAction enter = nullptr; // null: nothing to do but show it
    };

    // A state registered again replaces its first registration.
    static void Add(UICanvas::UIState state, const char* name, EntryAction enter);
    static const Screen* Find(UICanvas::UIState state);
    static const std::vector<Screen>& All();
    // Names by number from kFirst on, for content fields: "" where no screen has the number.
    static std::span<const char* const> Names();
    static constexpr int kFirst = static_cast<int>(UICanvas::UIState::LastState);
};

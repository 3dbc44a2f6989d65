#pragma once
// Named buttons of the desktop's keyboard, for developer tools: "Jump"
// (space), "Submit" (return), "Cancel" (escape). A press is seen for the
// frame after the key went down.
#include <string>

class InputButtons {
  public:
    static bool GetButtonDown(const std::string& name);
    // Backend side: the window reports presses; the loop ends the frame.
    static void Press(const std::string& name);
    static void EndFrame();
};

/*
 * Gives scripts an undo action and a dump field with the steps left. The action goes through
 * UndoButton, so it is held to the same conditions as a player's press.
 */
#include "screens/UndoScript.h"

#include "board/UndoHistory.h"
#include "platform/engine/Engine.h"
#include "screens/ScriptExtensions.h"
#include "screens/UndoButton.h"

#include <iostream>

namespace {

// A step back is taken at the board's next rest, in a physics step; frames
// run until it has been, as a player would wait for it.
constexpr int kMostFrames = 3600;

void PressUndo(World& world) {
    UndoButton* undo = UndoButton::Find(world);
    const UndoHistory& history = UndoHistory::Of(world);
    // Tested before ControlShown because having no steps left also hides the control, and the
    // general message below would not tell the reason.
    if (undo && history.Offered() && history.Steps() == 0) {
        std::cerr << "undo: no move is left to take back, so the control is hidden\n";
        return;
    }
    if (!undo || !undo->ControlShown()) {
        std::cerr << "undo: the undo control is not on screen, nothing happens\n";
        return;
    }
    if (!undo->Press()) {
        std::cerr << "undo: no move is left to take back\n";
        return;
    }
    if (!Engine::HasCurrent()) return;
    // Pending is read again before each frame, so the wait ends as soon as the request is settled.
    // The cap keeps a board that never comes to rest from hanging the script.
    for (int n = 0; UndoHistory::Of(world).Pending() && n < kMostFrames; ++n)
        Engine::Current().RunFrames(1);
}

} // namespace

void UndoScript::Register() {
    ScriptExtensions::AddAction(
        "undo", {.parse =
                     [](const std::vector<std::string>& words, std::string& error) {
                         if (words.empty()) return true;
                         error = "undo takes nothing after it";
                         return false;
                     },
                 .run = [](World& world, const std::vector<std::string>&) { PressUndo(world); }});
    ScriptExtensions::AddDumpField("undo", [](World& world) { return UndoHistory::Of(world).Steps(); });
}

#include "screens/HintScript.h"

#include "platform/engine/Engine.h"
#include "screens/HintButton.h"
#include "screens/ScriptExtensions.h"

#include <iostream>

namespace {

// A frame after the answer lets the game act on it as it would have in the
// window: the advert asked for, or the message up.
void AskForHint(World& world) {
    HintButton* hint = HintButton::Find(world);
    if (!hint || !hint->ControlShown()) {
        std::cerr << "hint: the hint control is not on screen, nothing happens\n";
        return;
    }
    hint->Ask();
    hint->FinishSearch();
    if (Engine::HasCurrent()) Engine::Current().RunFrames(1);
}

nlohmann::json ShownHint(World& world) {
    const HintButton* hint = HintButton::Find(world);
    if (!hint || !hint->ShownSwipe()) return nullptr;
    return std::string(1, hint->ShownSwipe());
}

} // namespace

void HintScript::Register() {
    ScriptExtensions::AddAction(
        "hint", {.parse =
                     [](const std::vector<std::string>& words, std::string& error) {
                         if (words.empty()) return true;
                         error = "hint takes nothing after it";
                         return false;
                     },
                 .run = [](World& world, const std::vector<std::string>&) { AskForHint(world); }});
    ScriptExtensions::AddDumpField("hint", ShownHint);
}

#pragma once
// The controls a player can reach on screen right now, as the UI's taps find
// them: a button that is active, interactable and not drawn over in its
// middle by anything that would take a tap there instead. The back key and
// the keyboard focus both ask this, so neither needs to know the screens.
#include <vector>

class Button;
class GameObject;
class World;

namespace UiControls {
// The button a press on this object would go to: its own or its nearest parent's.
Button* ButtonPressedBy(GameObject* object);
// Nothing drawn over the middle of the button takes a tap there instead.
bool IsUncovered(World& world, Button& button);
// Every reachable button, the one drawn topmost first.
std::vector<Button*> ReachableTopFirst(World& world);
} // namespace UiControls

#pragma once
// The UI's share of touch input, run once per frame by the first canvas
// that steps: a finger that goes down on a control presses it, a button
// clicks when the finger is lifted over it, a slider follows the finger, and
// a press in a scroll view that moves far enough scrolls it instead of
// clicking what is under it; the mouse wheel scrolls the list under the pointer.
class World;
class Button;
class Slider;

namespace UiEvents {
void ProcessFrame(World& world);
// Whether a finger is on a UI control right now (the board may ignore it).
bool IsPointerOverControl();
// Whether the finger went down in a scroll view: its drags move the list,
// so nothing else (the board) should take them as swipes. Run
// ProcessFrame first when asking before the canvases step.
bool IsFingerOnScrollView(int finger);
// Forgets pressed controls and seen fingers (scene loads, tests).
void Reset();
} // namespace UiEvents

#pragma once
// What `kerf script` can do with the in-level hint: `hint` taps its control
// and waits for the search to answer (the advert that pays for it is then
// on screen, unless a bought skip paid), and the dump's "hint" field: the
// swipe the hand shows, or null.
class HintScript {
  public:
    static void Register();
};

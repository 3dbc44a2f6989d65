#pragma once
// Keeps the whole reference layout of the canvas on its object in view on
// any window: matches the width on screens narrower than the reference and
// the height on wider ones (a landscape window), so that anchored screens
// never run into each other; the extra room goes to the sides or the ends.
#include "platform/core/Behaviour.h"

class CanvasFit : public Behaviour {
  public:
    void OnStart() override { Fit(); }
    void OnFrame() override { Fit(); }
    // The canvas match for a screen of that size and a reference layout.
    static float MatchFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight);

  private:
    void Fit();
};

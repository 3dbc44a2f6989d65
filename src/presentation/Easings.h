#pragma once
// Easing curves for counters and animations driven by code.
class Easings {
  public:
    // Slow start, fast middle, slow end; 0 and 1 map to themselves.
    static float EaseInOutCubic(float x);
};

/*
 * Joins two cubic halves that meet at 0.5.
 */
#include "presentation/Easings.h"

float Easings::EaseInOutCubic(float x) {
    if (x < 0.5f) return 4 * x * x * x;
    const float r = 2 - 2 * x;
    return 1 - r * r * r / 2;
}

#pragma once
// How well a text reads on what lies behind it: WCAG's contrast ratio of two
// opaque colours, from 1 (the same) to 21 (black on white). 4.5 is the usual
// floor for body text.
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

inline double Contrast(const Rgba& a, const Rgba& b) {
    auto luminance = [](const Rgba& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

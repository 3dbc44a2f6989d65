/*
 * Turns a layer index back into its name; the strings are built once, on the first call, so a
 * reference can be returned.
 */
#include "platform/core/Layers.h"

const std::string& Layers::Name(int index) {
    static const std::string unnamed;
    static const auto names = [] {
        std::array<std::string, kNames.size()> out;
        for (std::size_t i = 0; i < kNames.size(); ++i)
            out[i] = std::string(kNames[i]);
        return out;
    }();
    if (index < 0 || index >= static_cast<int>(names.size())) return unnamed;
    return names[static_cast<std::size_t>(index)];
}

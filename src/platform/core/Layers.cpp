/*
 * Maps layer names to their positions in one constant table and back, so the order of the table
 * defines the indices.
 */
#include "platform/core/Layers.h"

#include <algorithm>
#include <array>

namespace {
const std::array<std::string, 9> kLayerNames = {
    "Default", "Bricks", "Walls", "Floor Cells", "SubWalls", "Connections", "Triggers", "Decorations", "UI"};
} // namespace

int Layers::Index(const std::string& name) {
    const auto it = std::find(kLayerNames.begin(), kLayerNames.end(), name);
    return it == kLayerNames.end() ? -1 : static_cast<int>(it - kLayerNames.begin());
}

const std::string& Layers::Name(int index) {
    // Static, so the returned reference stays valid after the call.
    static const std::string unnamed;
    if (index < 0 || index >= static_cast<int>(kLayerNames.size())) return unnamed;
    return kLayerNames[static_cast<std::size_t>(index)];
}

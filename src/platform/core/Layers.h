#pragma once
// The named layers a scene object may sit on; index 0 is "Default". Content
// names them by these strings; physics uses the indices as mask bits. The
// table is a compile-time constant so that masks other files build from it at
// namespace scope never see it unmade, whatever order the program starts in.
#include <array>
#include <string>
#include <string_view>

class Layers {
  public:
    static constexpr std::array<std::string_view, 9> kNames = {"Default",     "Bricks",      "Walls",
                                                               "Floor Cells", "SubWalls",    "Connections",
                                                               "Triggers",    "Decorations", "UI"};

    // -1 for a name that is not a layer.
    static constexpr int Index(std::string_view name) {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (kNames[i] == name) return static_cast<int>(i);
        return -1;
    }
    // Empty for an index that is not a layer.
    static const std::string& Name(int index);
};

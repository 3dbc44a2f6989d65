#pragma once
// The named layers a scene object may sit on; index 0 is "Default". Content
// names them by these strings; physics uses the indices as mask bits.
#include <string>

class Layers {
  public:
    // -1 for a name that is not a layer.
    static int Index(const std::string& name);
    // Empty for an index that is not a layer.
    static const std::string& Name(int index);
};

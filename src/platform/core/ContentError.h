#pragma once
// A problem found in a content file: which file, where in it (a JSON path
// such as /objects/3/behaviours/0/fields/speed, or row and column), and why.
#include <string>
#include <vector>

struct ContentError {
    std::string file;
    std::string where;
    std::string reason;
    std::string ToString() const {
        std::string s = file;
        if (!where.empty()) s += ": " + where;
        return s + ": " + reason;
    }
};

using ContentErrors = std::vector<ContentError>;

inline std::string ToString(const ContentErrors& errors) {
    std::string s;
    for (const auto& e : errors)
        s += e.ToString() + "\n";
    return s;
}

#pragma once
// Draws each pack's curve of difficulty (LevelFigures::Difficulty) as one
// panel per pack, in play order, a chapter's first level marked, and writes
// it as a PNG.
#include <string>
#include <vector>

class CurvePicture {
  public:
    struct Series {
        std::string name;
        std::vector<double> values;
        std::vector<bool> opens; // per level: it opens a chapter
    };
    static bool Write(const std::string& path, const std::vector<Series>& series, std::string& error);
};

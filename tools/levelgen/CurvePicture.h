#pragma once
// Draws each pack's curve of real difficulty (boards within the optimum
// times real decisions, on a log scale) as one panel per pack, in play
// order, and writes it as a PNG.
#include <string>
#include <vector>

class CurvePicture {
  public:
    struct Series {
        std::string name;
        std::vector<double> values;
    };
    static bool Write(const std::string& path, const std::vector<Series>& series, std::string& error);
};

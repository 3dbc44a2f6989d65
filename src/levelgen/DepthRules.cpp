#include "levelgen/DepthRules.h"

#include "levelgen/LevelFigures.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

std::string Percent(double v) {
    std::ostringstream out;
    out.precision(3);
    out << v * 100 << " %";
    return out.str();
}

} // namespace

int DepthRules::DecisionsNeeded(int optimum) {
    return static_cast<int>(std::ceil(kDecisionsPerSwipe * optimum - 1e-9));
}

std::vector<std::string> DepthRules::Broken(const nlohmann::json& measures, const std::string& solution,
                                            int optimum, const Place& place) {
    std::vector<std::string> broken;
    if (!measures.is_object()) return {"no measures recorded"};
    const LevelFigures f = LevelFigures::FromJson(measures);
    if (!place.lesson) {
        if (!f.patternWins.empty())
            broken.push_back("pattern " + f.patternWins.front() + " wins within " + std::to_string(f.limit));
        if (LevelFigures::IsRotation(solution))
            broken.push_back("the solution " + solution + " is a pure rotation");
        if (f.randomWin >= kMaxRandomWin) broken.push_back("random swipes win " + Percent(f.randomWin));
        const double most = place.chapterFirst ? kMaxChangingWinFirst : kMaxChangingWin;
        if (f.changingWin >= most)
            broken.push_back("random board-changing swipes win " + Percent(f.changingWin));
    }
    if (f.decisions < DecisionsNeeded(optimum))
        broken.push_back(std::to_string(f.decisions) + " real decisions, " +
                         std::to_string(DecisionsNeeded(optimum)) + " needed");
    if (f.reachable < kBoardsPerSwipe * optimum)
        broken.push_back(std::to_string(f.reachable) + " reachable boards, " +
                         std::to_string(kBoardsPerSwipe * optimum) + " needed");
    const auto elements = measures.find("elements");
    const bool hasElements = elements != measures.end() && elements->is_object();
    if (hasElements)
        for (auto it = elements->begin(); it != elements->end(); ++it)
            if (it->is_boolean() && !it->get<bool>()) broken.push_back("the " + it.key() + " change nothing");
    if (hasElements && elements->contains("saws") && !f.cutsJoin)
        broken.push_back("no joined figure is cut on the way");
    if (place.chapterFirst && measures.contains("withoutNew")) {
        const auto& w = measures["withoutNew"];
        if (w.value("solvable", true))
            broken.push_back("solvable without its " + w.value("kind", std::string("new element")));
    }
    return broken;
}

std::vector<std::string> DepthRules::BrokenInPack(const std::vector<std::string>& solutions,
                                                  const std::vector<double>& difficulty) {
    std::vector<std::string> broken;
    for (std::size_t i = 0; i < solutions.size(); ++i)
        for (std::size_t j = i + 1; j < solutions.size() && j <= i + kSolutionWindow; ++j)
            if (!solutions[i].empty() &&
                LevelFigures::Canonical(solutions[i]) == LevelFigures::Canonical(solutions[j]))
                broken.push_back("levels " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                                 " share a solution (" + solutions[i] + ", " + solutions[j] + ")");
    int run = 1;
    for (std::size_t i = 1; i < difficulty.size(); ++i) {
        const double a = difficulty[i - 1], b = difficulty[i];
        run = std::abs(a - b) <= kPlateauBand * std::max(a, b) ? run + 1 : 1;
        if (run == kMaxPlateau + 1)
            broken.push_back("levels " + std::to_string(i + 2 - run) + " to " + std::to_string(i + 1) +
                             " are within 10 % of each other");
    }
    return broken;
}

double DepthRules::Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

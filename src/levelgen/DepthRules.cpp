/*
 * Compares the figures measured on a board with the limits of the depth rules and turns each
 * breach into a line of text, so an empty list means a pass. Broken judges one level and hands the
 * checks on play habits to BrokenHabits, while BrokenInPack compares levels with one another and
 * Median is plain arithmetic on a list. Nothing is kept between calls, and checking goes on after
 * a breach, so one call can report several.
 */
#include "levelgen/DepthRules.h"

#include "levelgen/LevelFigures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// Three significant digits: 0.05123 gives "5.12 %".
std::string Percent(double v) {
    std::ostringstream out;
    out.precision(3);
    out << v * 100 << " %";
    return out.str();
}

} // namespace

int DepthRules::DecisionsNeeded(int optimum) {
    // Rounds up: an optimum of 5 gives 3.75 and so needs 4, while 4 gives 3 and needs 3.
    // Subtracting 1e-9 keeps a whole product from going up by one if floating point lands just
    // above it.
    return static_cast<int>(std::ceil(kDecisionsPerSwipe * optimum - 1e-9));
}

std::vector<std::string> DepthRules::Broken(const nlohmann::json& measures, const std::string& solution,
                                            int optimum, const Place& place) {
    std::vector<std::string> broken;
    if (!measures.is_object()) return {"no measures recorded"};
    LevelFigures f = LevelFigures::FromJson(measures);
    f.optimum = optimum;
    if (!place.lesson) {
        if (!f.patternWins.empty())
            broken.push_back("pattern " + f.patternWins.front() + " wins within " + std::to_string(f.limit));
        if (LevelFigures::IsRotation(solution))
            broken.push_back("the solution " + solution + " is a pure rotation");
        // The win limits are exclusive, so a share of exactly 5 % already breaks the rule.
        if (f.randomWin >= kMaxRandomWin) broken.push_back("random swipes win " + Percent(f.randomWin));
        const double most = place.chapterFirst ? kMaxChangingWinFirst : kMaxChangingWin;
        if (f.changingWin >= most)
            broken.push_back("random board-changing swipes win " + Percent(f.changingWin));
        for (auto& b : BrokenHabits(f, place))
            broken.push_back(std::move(b));
    }
    // From here on the rules hold for lessons too.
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
    // The key alone triggers this check, whatever its value.
    if (hasElements && elements->contains("saws") && !f.cutsJoin)
        broken.push_back("no joined figure is cut on the way");
    if (place.chapterFirst && measures.contains("withoutNew")) {
        const auto& w = measures["withoutNew"];
        // A record that lacks "solvable" is read as solvable, so missing evidence counts against
        // the level.
        if (w.value("solvable", true))
            broken.push_back("solvable without its " + w.value("kind", std::string("new element")));
    }
    return broken;
}

std::vector<std::string> DepthRules::BrokenHabits(const LevelFigures& f, const Place& place) {
    std::vector<std::string> broken;
    // With one piece, dropping the most is only taking the win when it shows.
    const bool pieces = f.startPieces > 1;
    if (pieces && f.greedyWin >= kMaxGreedyWin)
        broken.push_back("dropping the most wins " + Percent(f.greedyWin));
    if (pieces && !f.greedyTrap) broken.push_back("dropping the most never leaves the shortest way");
    if (f.optimalSolutions > kMaxOptimalSolutions)
        broken.push_back(std::to_string(f.optimalSolutions) + " shortest solutions");
    if (pieces && !f.blocker) broken.push_back("no brick holds another up on the way");
    if (pieces && f.lonelySwipes > kMaxLonelySwipes)
        broken.push_back(std::to_string(f.lonelySwipes) + " swipes with one figure left");
    if (f.firstSwipeLoses) broken.push_back("a first swipe loses the level");
    // One losing step or a cost of kTenseCost is enough: with no losing step, a worst cost of 2 is
    // reported and 3 passes.
    if (place.tense && f.losingSteps == 0 && f.worstCost < kTenseCost)
        broken.push_back("no wrong swipe costs more than " + std::to_string(f.worstCost));
    return broken;
}

std::vector<std::string> DepthRules::BrokenInPack(const std::vector<std::string>& solutions,
                                                  const std::vector<double>& difficulty,
                                                  const std::vector<bool>& opens) {
    std::vector<std::string> broken;
    std::map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        if (solutions[i].empty()) continue;
        // emplace leaves an existing entry alone, so a third level with the same solution is
        // reported against the first, not the second.
        const auto [at, fresh] = first.emplace(LevelFigures::Canonical(solutions[i]), i);
        if (!fresh)
            broken.push_back("levels " + std::to_string(at->second + 1) + " and " + std::to_string(i + 1) +
                             " share a solution (" + solutions[at->second] + ", " + solutions[i] + ")");
    }
    // Stops at the shorter list, so an empty opens switches the check off. After a level of
    // difficulty 10 the bound is 9.5: 9.4 is reported, 9.6 is not.
    for (std::size_t i = 1; i < std::min(difficulty.size(), opens.size()); ++i)
        if (!opens[i] && difficulty[i] < (1 - kDipBand) * difficulty[i - 1])
            broken.push_back("level " + std::to_string(i + 1) + " is easier than the one before (" +
                             std::to_string(difficulty[i]) + " after " + std::to_string(difficulty[i - 1]) +
                             ")");
    return broken;
}

// Sorts its own copy, so the caller's order is kept. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5, and an
// empty list gives 0.
double DepthRules::Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

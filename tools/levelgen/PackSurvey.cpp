/*
 * Turns each pack's level files into depth figures, and those figures into a report. Measure and
 * Report both start from ReadPacks and pair each level with its Standing, which comes from the
 * pack's recipe by position alone. Measure spreads a pack's levels over threads and rewrites the
 * files it could measure. Report only reads what the level files hold, so new figures show up
 * there after a Measure run has saved them. Its result is false as soon as one rule is broken,
 * across packs as well as within one.
 */
#include "tools/levelgen/PackSurvey.h"

#include "levelgen/LevelFigures.h"
#include "platform/content/ContentLibrary.h"
#include "tools/levelgen/CurvePicture.h"
#include "tools/levelgen/LevelJudge.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

using nlohmann::json;

namespace {

json ReadRecipe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto doc = ContentLibrary::Parse(text.str(), path);
    return doc.json ? *doc.json : json();
}

// The recipe's "generate" may be one batch or a list of them, so a lone batch is wrapped to let
// one loop serve both. A batch without "count" makes one level: [{"count": 3}, {}] gives 4.
int CountOf(const json& generate) {
    int n = 0;
    const json batches = generate.is_array() ? generate : json::array({generate});
    for (const json& b : batches)
        n += b.value("count", 1);
    return n;
}

// Whole numbers and shares as a report prints them.
std::string Fixed(double v, int digits) {
    std::ostringstream out;
    // With std::fixed the precision counts digits after the point, so 12.345 with one digit prints
    // as 12.3 and not as 1e+01.
    out << std::fixed << std::setprecision(digits) << v;
    return out.str();
}

// Spearman's rank correlation of the values with their order: +1 when each
// level is harder than the one before.
double Spearman(const std::vector<double>& values) {
    // Worked through for 1, 3, 2: the ranks are 0, 2, 1, the mean is 1, sxy is 1, sxx and syy are
    // 2, so the result is 0.5. Fewer than two values have no order to compare and give 0.
    const std::size_t n = values.size();
    if (n < 2) return 0;
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(n);
    // Equal values share the average of the places they fill, so their order in the pack cannot
    // sway the result: 5, 5, 9 rank as 0.5, 0.5, 2.
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i;
        while (j + 1 < n && values[order[j + 1]] == values[order[i]])
            ++j;
        for (std::size_t k = i; k <= j; ++k)
            rank[order[k]] = (static_cast<double>(i) + static_cast<double>(j)) / 2;
        i = j + 1;
    }
    double sxy = 0, sxx = 0, syy = 0;
    // Averaging tied ranks leaves their sum unchanged, so this one mean serves both the positions
    // and the ranks.
    const double mean = (static_cast<double>(n) - 1) / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) - mean, y = rank[i] - mean;
        sxy += x * y, sxx += x * x, syy += y * y;
    }
    // When all values are equal every rank sits on the mean and syy is 0; the test avoids dividing
    // by zero.
    return syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

} // namespace

bool PackSurvey::TurnLimited(const PackCatalogue::Mode& mode) {
    return mode.number == PackCatalogue::Number::TurnLimit;
}

// Lays the recipe's chapters over the levels in order, by counting. Nothing is matched by name, so
// the level files must stand in the order the recipe lists them, or the chapter starts land on the
// wrong levels. Levels beyond the last chapter keep the default standing, and chapters beyond the
// last level mark nothing.
std::vector<PackSurvey::Standing> PackSurvey::Standings(const std::string& recipePath,
                                                        const std::string& mode,
                                                        const std::vector<PackCatalogue::Level>& levels) {
    std::vector<Standing> standings(levels.size());
    const json recipe = ReadRecipe(recipePath);
    std::size_t at = 0;
    int chapters = 0;
    for (const json& chapter : recipe.value("chapters", json::array())) {
        if (at < standings.size()) {
            standings[at].place.chapterFirst = true;
            // Only the chapter's first level carries what it teaches; the others keep an empty
            // string.
            standings[at].teaches = chapter.value("teaches", "");
        }
        // A chapter spans its listed levels plus its generated ones: 3 listed and a batch of 5
        // starting at index 0 give end 8, and the next chapter opens at index 8. The sum may run
        // past the pack, hence the min in the loop below.
        std::size_t end = at + chapter.value("levels", json::array()).size();
        if (chapter.contains("generate")) end += static_cast<std::size_t>(CountOf(chapter["generate"]));
        // Classic's first two chapters teach the moves, and a chapter's first
        // level shows its idea alone: a slip may cost little there.
        for (std::size_t i = at; i < std::min(end, standings.size()); ++i)
            standings[i].place.tense = i != at && (mode != "Classic" || chapters >= 2);
        at = end;
        ++chapters;
    }
    // The one-swipe lessons that open Classic.
    if (mode == "Classic")
        for (std::size_t i = 0; i < levels.size() && levels[i].draft.optimum.value_or(0) == 1; ++i)
            standings[i].place.lesson = true;
    return standings;
}

bool PackSurvey::ReadPacks(const Options& options, std::vector<PackCatalogue::Pack>& packs,
                           std::ostream& log) {
    std::string error;
    if (!PackCatalogue::Read(options.content, packs, error)) {
        log << "levelgen: " << error << "\n";
        return false;
    }
    // The filter comes after the read, so an unreadable file stops the run even when its pack was
    // not asked for. An empty folder list keeps every pack.
    if (!options.folders.empty())
        std::erase_if(packs, [&](const PackCatalogue::Pack& p) {
            return std::find(options.folders.begin(), options.folders.end(), p.mode->folder) ==
                   options.folders.end();
        });
    return true;
}

// Measures pack by pack, with several levels of a pack at once. A level that fails is logged and
// its file left as it was, while the others go on; the result is false if one or more failed.
bool PackSurvey::Measure(const Options& options, std::ostream& log) {
    std::vector<PackCatalogue::Pack> packs;
    if (!ReadPacks(options, packs, log)) return false;
    bool ok = true;
    std::mutex logged;
    for (auto& pack : packs) {
        const auto standings =
            Standings(options.recipes + "/" + pack.mode->folder + ".json", pack.mode->name, pack.levels);
        // The shared counter deals out the levels: each index goes to exactly one thread, so a
        // thread may change its level without a lock. The vector itself must not grow or shrink
        // while they run.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> threads;
        // At least one thread runs even when jobs is 0 or less. With the default 3 jobs and 2
        // workers, up to 6 solver worker processes are asked for at a time.
        for (int j = 0; j < std::max(1, options.jobs); ++j)
            threads.emplace_back([&] {
                // Each thread has a judge of its own, so no judge is shared between levels
                // measured at the same time.
                LevelJudge judge{RealSolver(RealSolver::DefaultBinary()), {options.workers}};
                // Every thread takes one index too many before it stops: 5 levels and 3 threads
                // leave the counter at 8, which the bounds test makes harmless.
                for (std::size_t i; (i = next++) < pack.levels.size();) {
                    auto& level = pack.levels[i];
                    LevelJudge::Setting setting;
                    setting.turnLimit = TurnLimited(*pack.mode);
                    setting.teaches = standings[i].teaches;
                    setting.first = standings[i].place.chapterFirst;
                    std::string why;
                    // What the window shows is levelgen pack's to draw; the depth is measured again.
                    const auto sight = level.draft.measures.find("sight");
                    // A copy, taken before the judge is handed the draft, so it holds whatever
                    // happens to the measures there. Null stands for a level that had no "sight",
                    // and then none is put back.
                    const nlohmann::ordered_json shown =
                        sight != level.draft.measures.end() ? *sight : nlohmann::ordered_json();
                    const bool measured = judge.Measure(level.draft, setting, why);
                    if (measured && !shown.is_null()) level.draft.measures["sight"] = shown;
                    // Taken only after the slow measuring, so the threads still work side by side.
                    // It guards the log and ok, and it is held to the end of the loop body, which
                    // covers the file writing too.
                    std::lock_guard lock(logged);
                    if (!measured) {
                        log << level.path << ": " << why << "\n";
                        ok = false;
                        continue;
                    }
                    std::ofstream(level.path, std::ios::binary) << level.draft.ToFileText();
                    log << level.path << ": measured\n";
                }
            });
        // The threads hold references to this pack's standings and counter, so they must end
        // before the loop moves on and those are destroyed.
        for (auto& t : threads)
            t.join();
    }
    return ok;
}

// Prints one row per pack, then the broken rules of that pack, and last the checks that need
// several packs. Nothing is measured here, and level files are not written.
bool PackSurvey::Report(const Options& options, std::ostream& out) {
    std::vector<PackCatalogue::Pack> packs;
    if (!ReadPacks(options, packs, out)) return false;
    std::vector<CurvePicture::Series> curves;
    // Kept by mode name past the pack loop, because the challenge check needs Classic's curve
    // whatever order the packs come in.
    std::map<std::string, std::vector<double>> difficultyOf;
    int broken = 0;
    out << "pack                levels  pattern-wins  random-win  changing-win  decisions/swipe  "
           "boards(median)  elements-matter  greedy-win  greedy>5%  dead-share  tense  worst-cost(median)  "
           "unique-optimum  optimum(median,max)  curve-spearman  rule-breaks\n";
    // Lives across all packs, so a solution seen in an earlier pack is recognised in a later one.
    std::map<std::string, std::string> usedBy; // canonical solution: where it is first used
    for (const auto& pack : packs) {
        const auto standings =
            Standings(options.recipes + "/" + pack.mode->folder + ".json", pack.mode->name, pack.levels);
        int patternLevels = 0, elementsTotal = 0, elementsMatter = 0, breaks = 0, decisions = 0, swipes = 0;
        double random = 0, changing = 0;
        std::vector<double> boards, difficulty, worst, optima;
        std::vector<std::string> solutions, lines;
        std::vector<bool> opens;
        double greedy = 0, dead = 0;
        int greedyLevels = 0, tense = 0, unique = 0;
        for (std::size_t i = 0; i < pack.levels.size(); ++i) {
            const LevelDraft& d = pack.levels[i].draft;
            const LevelFigures f = LevelFigures::FromJson(d.measures);
            const int optimum = d.optimum.value_or(0);
            patternLevels += f.patternWins.empty() ? 0 : 1;
            random += f.randomWin, changing += f.changingWin;
            decisions += f.decisions, swipes += optimum;
            boards.push_back(f.reachable);
            // The difficulty is worked out on a copy that takes its optimum from the draft, the
            // same value the rest of the row uses.
            LevelFigures g = f;
            g.optimum = optimum;
            difficulty.push_back(g.Difficulty());
            // A lesson still takes a slot, because solutions, difficulty and opens are parallel
            // lists: index i must mean the same level in all three.
            solutions.push_back(standings[i].place.lesson ? std::string() : d.solution);
            opens.push_back(standings[i].place.chapterFirst || standings[i].place.lesson);
            greedy += f.greedyWin, dead += f.deadShare;
            greedyLevels += f.greedyWin >= DepthRules::kMaxGreedyWin ? 1 : 0;
            tense += f.losingSteps > 0 || f.worstCost >= DepthRules::kTenseCost ? 1 : 0;
            unique += f.optimalSolutions == 1 ? 1 : 0;
            worst.push_back(f.worstCost);
            optima.push_back(optimum);
            if (!standings[i].place.lesson) {
                const std::string where = std::string(pack.mode->folder) + " " + std::to_string(i + 1);
                // emplace leaves an existing entry alone, so the message names the first user of a
                // solution. A repeat whose first use is in this same pack is not reported here.
                // Lessons stay out of the map altogether.
                const auto [first, fresh] = usedBy.emplace(LevelFigures::Canonical(d.solution), where);
                if (!fresh && first->second.rfind(pack.mode->folder, 0) != 0) {
                    lines.push_back("  " + pack.levels[i].path + ": the solution " + d.solution +
                                    " is used by " + first->second);
                    ++breaks;
                }
            }
            // An element kind counts once for each level that has it: {a: true, b: false} and {a:
            // true} print as 2 of 3.
            if (d.measures.contains("elements"))
                for (const auto& [kind, matters] : d.measures["elements"].items())
                    ++elementsTotal, elementsMatter += matters.get<bool>() ? 1 : 0;
            for (const std::string& why :
                 DepthRules::Broken(d.measures, d.solution, optimum, standings[i].place)) {
                lines.push_back("  " + pack.levels[i].path + ": " + why);
                ++breaks;
            }
        }
        const bool curve = std::string(pack.mode->name) == "Classic";
        for (const std::string& why :
             DepthRules::BrokenInPack(solutions, difficulty, curve ? opens : std::vector<bool>{})) {
            lines.push_back("  " + std::string(pack.mode->folder) + ": " + why);
            ++breaks;
        }
        // At least 1, so an empty pack prints zeros instead of dividing by zero.
        const double n = std::max<std::size_t>(1, pack.levels.size());
        char row[512];
        // The temporary strings behind the c_str() calls live until the whole snprintf call is
        // done, so the pointers hold. Decisions per swipe divides the totals, so long levels weigh
        // more: 3 decisions in 2 swipes and 1 in 6 give 4/8 = 0.50, not the average of the two
        // ratios.
        std::snprintf(
            row, sizeof row,
            "%-19s %6zu  %12d  %9s%%  %11s%%  %15s  %14s  %9d of %-4d  %9s%%  %9d  %9s%%  %5d  %18s  "
            "%14d  %9s,%-9s  %14s  %11d\n",
            pack.mode->folder, pack.levels.size(), patternLevels, Fixed(100 * random / n, 1).c_str(),
            Fixed(100 * changing / n, 1).c_str(), Fixed(swipes ? double(decisions) / swipes : 0, 2).c_str(),
            Fixed(DepthRules::Median(boards), 0).c_str(), elementsMatter, elementsTotal,
            Fixed(100 * greedy / n, 1).c_str(), greedyLevels, Fixed(100 * dead / n, 1).c_str(), tense,
            Fixed(DepthRules::Median(worst), 0).c_str(), unique, Fixed(DepthRules::Median(optima), 0).c_str(),
            Fixed(optima.empty() ? 0 : *std::max_element(optima.begin(), optima.end()), 0).c_str(),
            Fixed(Spearman(difficulty), 2).c_str(), breaks);
        out << row;
        for (const auto& l : lines)
            out << l << "\n";
        broken += breaks;
        difficultyOf[pack.mode->name] = difficulty;
        curves.push_back({pack.mode->folder, difficulty, opens});
    }
    // Challenges against the Classic levels they follow: one after every ten, from the twentieth.
    if (const auto classic = difficultyOf.find("Classic"); classic != difficultyOf.end())
        for (const char* mode : {"BonusSwipesLimit", "BonusTimeLimit", "SpecialLevel"}) {
            const auto it = difficultyOf.find(mode);
            if (it == difficultyOf.end()) continue;
            for (std::size_t i = 0; i < it->second.size(); ++i) {
                // The first challenge has i = 0, so end is 20 and begin 10: it is held against
                // Classic 11-20. When Classic is shorter the window slides back: with 25 levels
                // the second challenge gets 16-25.
                const std::size_t end = std::min(classic->second.size(), 10 * (i + 2));
                const std::size_t begin = end >= 10 ? end - 10 : 0;
                const double median =
                    DepthRules::Median({classic->second.begin() + static_cast<std::ptrdiff_t>(begin),
                                        classic->second.begin() + static_cast<std::ptrdiff_t>(end)});
                // Equal to the median is enough. A break here adds to the final total but not to a
                // pack's own rule-breaks column, since the rows are already printed.
                if (it->second[i] < median) {
                    out << "  " << mode << " " << i + 1 << ": difficulty " << it->second[i]
                        << " below the median " << median << " of Classic " << begin + 1 << "-" << end
                        << "\n";
                    ++broken;
                }
            }
        }
    // The picture comes after all text rows, so a failed write loses only the total line, though
    // the report then counts as failed.
    if (!options.picture.empty()) {
        std::string error;
        if (!CurvePicture::Write(options.picture, curves, error)) {
            out << "levelgen report: " << error << "\n";
            return false;
        }
        out << "curve picture: " << options.picture << "\n";
    }
    out << broken << " rule breaks\n";
    return broken == 0;
}

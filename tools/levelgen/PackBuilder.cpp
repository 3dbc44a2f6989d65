/*
 * Turns a recipe into a folder of numbered level files. Build reads the packs on disk first, so
 * that solutions can be compared with them, then takes the chapters in order; hand-made and
 * generated levels both go through Judge, which measures them and holds them to the pack's rules.
 * Judge depends on what came before: the levels already in the chapter, the solutions recorded,
 * and the chapter and level counters. A chapter that fails ends the build before the folder is
 * touched. Build does not reset that state, so each pack needs a new builder.
 */
#include "tools/levelgen/PackBuilder.h"

#include "levelgen/DepthRules.h"
#include "levelgen/LevelFigures.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/SwipeGraph.h"
#include "platform/content/ContentLibrary.h"
#include "tools/levelgen/PackCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Clears the scene, name, optimum and solution, so boards that differ only in these give the same
// text and count as duplicates in boards_.
std::string BoardText(const LevelDraft& d) {
    LevelDraft board = d;
    board.scene.clear(), board.name.clear(), board.optimum.reset(), board.solution.clear();
    return board.ToFileText();
}

// Pads to three digits, 7 to 007, so that sorting by file name gives the play order up to level
// 999.
std::string Numbered(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", n);
    return buffer;
}

// The tutorial hand swipes the whole solution, over and over: on a level
// that brings in one idea and little else, watching it is the lesson.
nlohmann::ordered_json TutorialFor(const std::string& solution) {
    nlohmann::ordered_json directions = nlohmann::ordered_json::array();
    for (char c : solution) {
        // Each swipe becomes an x, y step: index 0 is (0, 1), 1 is (1, 0), 2 is (0, -1) and 3 is
        // (-1, 0).
        const int d = SwipeGraph::DirectionIndex(c);
        directions.push_back({d == 1 ? 1 : d == 3 ? -1 : 0, d == 0 ? 1 : d == 2 ? -1 : 0});
    }
    return {{"directions", directions}};
}

} // namespace

// Only the game binary is set for the sight; window sizes, frame, least share and thread count
// keep their defaults.
PackBuilder::PackBuilder(std::string contentDir, RealSolver solver)
    : content_(std::move(contentDir)), sight_({solver.Binary()}),
      judge_(std::move(solver), LevelJudge::Options{}) {}

// Compares canonical forms. Those in elsewhere_ are stored that way, while solutions_ holds
// solutions as played, so these are converted here. Empty entries stand for lessons and match
// nothing.
bool PackBuilder::SolutionTooFamiliar(const std::string& solution) const {
    const std::string canonical = LevelFigures::Canonical(solution);
    if (elsewhere_.contains(canonical)) return true;
    for (const std::string& s : solutions_)
        if (!s.empty() && LevelFigures::Canonical(s) == canonical) return true;
    return false;
}

void PackBuilder::ReadOtherPacks(std::set<std::string> skipped, std::ostream& log) {
    std::vector<PackCatalogue::Pack> packs;
    std::string error;
    // A read error is logged and not fatal: the packs read before it are still used below.
    if (!PackCatalogue::Read(content_, packs, error)) log << "levelgen: the other packs: " << error << "\n";
    for (const auto& pack : packs) {
        // Stands before the skip test on purpose: a challenge is measured against the Classic
        // levels on disk even when Classic is among the skipped packs.
        if (challenge_ && std::string(pack.mode->name) == "Classic")
            for (const auto& level : pack.levels) {
                LevelFigures f = LevelFigures::FromJson(level.draft.measures);
                f.optimum = level.draft.optimum.value_or(0);
                classic_.push_back(f.Difficulty());
            }
        if (!skipped.contains(pack.mode->folder))
            for (const auto& level : pack.levels)
                if (level.draft.optimum.value_or(0) > 1)
                    elsewhere_.insert(LevelFigures::Canonical(level.draft.solution));
    }
}

// The index counts the pack's levels from 0. Index 0 takes the median of Classic levels 11 to 20,
// index 1 that of 21 to 30. Past the end the window stays on the last ten, and with fewer than ten
// levels it covers them all.
double PackBuilder::ChallengeFloor(std::size_t index) const {
    if (!challenge_ || classic_.empty()) return 0;
    const std::size_t end = std::min(classic_.size(), 10 * (index + 2)), begin = end >= 10 ? end - 10 : 0;
    return DepthRules::Median({classic_.begin() + static_cast<std::ptrdiff_t>(begin),
                               classic_.begin() + static_cast<std::ptrdiff_t>(end)});
}

// Runs the checks in turn and stops at the first that fails, with the reason in why. Measure must
// come first, because the later checks read the optimum, solution and measures it leaves in the
// draft. The shared state changes only after the last check, so a level refused here leaves no
// trace in it.
bool PackBuilder::Judge(LevelDraft& draft, const Chapter& chapter, std::string& why) {
    LevelJudge::Setting setting;
    setting.turnLimit = turnLimit_;
    DepthRules::Place place;
    // The chapter's list holds only levels already added, so an empty one means this draft would
    // open the chapter. Only then is it told what the chapter teaches.
    place.chapterFirst = chapter.levels.empty();
    place.tense = Tense(place.chapterFirst);
    if (place.chapterFirst) setting.teaches = chapter.teaches;
    setting.first = place.chapterFirst;
    if (!judge_.Measure(draft, setting, why)) return false;
    // A lesson is a one-move Classic level with nothing but lessons before it. After three lessons
    // both counts are 3; once a longer level is recorded they are 4 and 3, and no later level can
    // be a lesson.
    place.lesson =
        lessons_ && *draft.optimum == 1 && solutions_.size() == static_cast<std::size_t>(lessonsSeen_);
    const auto broken = DepthRules::Broken(draft.measures, draft.solution, *draft.optimum, place);
    if (!broken.empty()) {
        why.clear();
        for (const auto& b : broken)
            why += (why.empty() ? "" : "; ") + b;
        return false;
    }
    // Lessons are exempt, as one-move solutions cannot help repeating.
    if (!place.lesson && SolutionTooFamiliar(draft.solution))
        return why = "its solution " + draft.solution + " is used elsewhere in the catalogue", false;
    LevelFigures figures = LevelFigures::FromJson(draft.measures);
    figures.optimum = *draft.optimum;
    // Built levels plus those in this chapter give the level's index in the pack. Outside
    // challenge packs the floor is 0.
    if (const double floor = ChallengeFloor(built_ + chapter.levels.size()); figures.Difficulty() < floor)
        return why = "difficulty " + std::to_string(figures.Difficulty()) + " below the Classic levels' " +
                     std::to_string(floor),
               false;
    if (!InSight(draft, why)) return false;
    if (place.lesson) ++lessonsSeen_;
    // A lesson is stored as an empty string: it still counts in the size that the lesson test
    // compares with lessonsSeen_, yet its solution is never held against later levels.
    solutions_.push_back(place.lesson ? std::string() : draft.solution);
    return true;
}

// Anything but a JSON object is logged and returned as a null value, which Build recognises with
// is_object().
json PackBuilder::ReadRecipe(const std::string& path, std::ostream& log) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const ContentLibrary::Document doc = ContentLibrary::Parse(text.str(), path);
    if (!doc.json || !doc.json->is_object()) {
        log << path << ": not a recipe (" << (doc.errors.empty() ? "no JSON object" : doc.errors[0].reason)
            << ")\n";
        return json();
    }
    return *doc.json;
}

bool PackBuilder::InSight(LevelDraft& draft, std::string& why) {
    const auto verdicts = sight_.Look(draft, why);
    if (!verdicts) return false;
    const auto hidden = sight_.Hidden(*verdicts);
    if (!hidden.empty()) return why = hidden.front(), false;
    // Starting at 1 caps the recorded figure and gives a level without elements a full share.
    double least = 1;
    for (const auto& v : *verdicts)
        least = std::min(least, v.share);
    // Rounds down to two decimals, so 0.748 is recorded as 0.74 and the file never claims more
    // than was seen.
    draft.measures["sight"] = std::floor(least * 100) / 100;
    return true;
}

bool PackBuilder::Build(const std::string& recipePath, std::ostream& log,
                        const std::vector<std::string>& later) {
    const json recipe = ReadRecipe(recipePath, log);
    if (!recipe.is_object()) return false;
    const std::string mode = recipe.value("mode", "");
    const PackCatalogue::Mode* catalogued = PackCatalogue::FindMode(mode);
    if (!catalogued) {
        log << recipePath << ": \"mode\" must name a game mode with a pack, not \"" << mode << "\"\n";
        return false;
    }
    const std::string prefix = recipe.value("scenePrefix", mode + " ");
    turnLimit_ = catalogued->number == PackCatalogue::Number::TurnLimit;
    lessons_ = mode == "Classic";
    challenge_ = mode == "BonusSwipesLimit" || mode == "BonusTimeLimit" || mode == "SpecialLevel";
    // The pack's own folder is skipped because its levels are about to be replaced; otherwise a
    // rebuild would find its own old solutions taken.
    std::set<std::string> skipped{catalogued->folder};
    for (const std::string& path : later)
        if (const auto* m = PackCatalogue::FindMode(ReadRecipe(path, log).value("mode", "")))
            skipped.insert(m->folder);
    ReadOtherPacks(std::move(skipped), log);
    std::vector<LevelDraft> pack;
    for (const json& c : recipe.value("chapters", json::array())) {
        Chapter chapter;
        if (!ReadChapter(c, chapter, log)) return false;
        // Added only after the whole chapter is read. While it is being read, built_ counts the
        // earlier chapters alone and the chapter's own size is added on top.
        built_ += chapter.levels.size();
        for (std::size_t i = 0; i < chapter.levels.size(); ++i) {
            LevelDraft& d = chapter.levels[i];
            if (d.name.empty()) d.name = chapter.name + " " + std::to_string(i + 1);
            pack.push_back(std::move(d));
        }
    }
    // Scene numbers run through the whole pack, so they are given once all chapters are joined and
    // sorted.
    for (std::size_t i = 0; i < pack.size(); ++i)
        pack[i].scene = prefix + std::to_string(i + 1);
    ReportLoad(pack, log);
    const bool curveOk = CheckCurve(pack, log);
    // The pack is written even when the curve is broken, so the levels can be looked at; the
    // result is still false.
    return WritePack(catalogued->folder, pack, log) && curveOk;
}

bool PackBuilder::ReadChapter(const json& chapter, Chapter& out, std::ostream& log) {
    out.name = chapter.value("name", "");
    out.teaches = chapter.value("teaches", "");
    // Counted before any level is judged, because Tense reads it: Classic's chapters 1 and 2 are
    // exempt and the third is the first that can be tense.
    ++chapters_;
    log << "-- chapter " << out.name << "\n";
    for (const json& level : chapter.value("levels", json::array()))
        if (!AddHandMade(level, out, log)) return false;
    auto g = chapter.find("generate");
    if (g == chapter.end()) return true;
    // One batch or several; each batch follows the levels before it, easiest
    // first. Classic's curve must not dip inside a chapter, so there the
    // generated levels of the whole chapter are ordered together.
    const std::size_t handMade = out.levels.size();
    const json batches = g->is_array() ? *g : json::array({*g});
    for (const json& batch : batches) {
        const std::size_t before = out.levels.size();
        if (!AddGenerated(batch, out, log)) return false;
        // Easiest first by real difficulty; a chapter's first level stays first.
        const std::size_t from = std::max<std::size_t>(1, lessons_ ? handMade : before);
        // An empty chapter would put the start past the end of the list.
        if (from < out.levels.size())
            std::stable_sort(out.levels.begin() + static_cast<std::ptrdiff_t>(from), out.levels.end(),
                             [](const LevelDraft& a, const LevelDraft& b) {
                                 return LevelFigures::FromJson(a.measures).Difficulty() <
                                        LevelFigures::FromJson(b.measures).Difficulty();
                             });
    }
    return true;
}

// A hand-made level that fails any step ends the whole build, unlike a generated one, which can
// give way to another candidate.
bool PackBuilder::AddHandMade(const json& level, Chapter& out, std::ostream& log) {
    std::string error;
    auto draft = LevelDraft::FromJson(level, error);
    if (!draft) {
        log << "chapter " << out.name << ": a hand-made level is not a board: " << error << "\n";
        return false;
    }
    if (!draft->Check(error)) {
        log << "chapter " << out.name << ", \"" << draft->name << "\": " << error;
        return false;
    }
    if (!Judge(*draft, out, error)) {
        log << "chapter " << out.name << ", \"" << draft->name << "\": " << error << "\n" << draft->Drawing();
        return false;
    }
    // The insert is both the test and the record: it reports false when the same text is already
    // there.
    if (!boards_.insert(BoardText(*draft)).second) {
        log << "chapter " << out.name << ", \"" << draft->name
            << "\": the same board is already in the pack\n";
        return false;
    }
    log << draft->name << ": optimum " << *draft->optimum << " (" << draft->solution << ")\n"
        << draft->Drawing();
    out.levels.push_back(std::move(*draft));
    return true;
}

// Proves the picks spread over the candidates' difficulty; a pick the
// solver refuses gives way to its nearest unused neighbour.
bool PackBuilder::AddGenerated(const json& object, Chapter& out, std::ostream& log) {
    GenParams params;
    std::string error;
    params.turnLimit = turnLimit_;
    params.tense = Tense(out.levels.empty());
    params.usedSolutions = elsewhere_;
    for (const std::string& s : solutions_)
        if (!s.empty()) params.usedSolutions.insert(LevelFigures::Canonical(s));
    // Only the batch that opens the chapter gets the first-level settings, the same condition
    // Judge applies to each draft.
    if (out.levels.empty()) params.first = true, params.teaches = out.teaches;
    // A batch may name its levels; the chapter names them otherwise.
    json generate = object;
    const std::string name = generate.value("name", "");
    const bool tutorial = generate.value("tutorial", false);
    // These two keys are used here, so they are removed and Read sees only the generator's own
    // parameters.
    generate.erase("name");
    generate.erase("tutorial");
    if (!params.Read(generate, error)) {
        log << "chapter " << out.name << ": " << error << "\n";
        return false;
    }
    // Applied after Read, so a recipe can ask for harder levels than the floor but not for easier
    // ones. Judge checks each level again against the floor for its own index.
    params.minDifficulty = std::max(params.minDifficulty, ChallengeFloor(built_ + out.levels.size()));
    auto candidates = LevelGenerator(params).Generate(log);
    std::erase_if(candidates,
                  [&](const LevelGenerator::Candidate& c) { return boards_.contains(BoardText(c.draft)); });
    const int n = static_cast<int>(candidates.size());
    std::vector<bool> used(static_cast<std::size_t>(n), false);
    int accepted = 0;
    for (int k = 0; k < params.count && accepted < params.count; ++k) {
        // A chapter's first level shows its idea on the easiest board found.
        const int want = params.first ? 0
                         : params.count == 1
                             ? n / 2
                             : static_cast<int>((static_cast<long long>(n - 1) * k) / (params.count - 1));
        bool placed = false;
        for (int step = 0; step < 2 * n && !placed; ++step) {
            // Searches outward on alternate sides: from 10 it tries 10, 9, 11, 8, 12. The 2 * n
            // steps are enough to reach every index from any start, and those outside the list are
            // passed over.
            const int i = want + ((step % 2) ? -(step + 1) / 2 : step / 2);
            if (i < 0 || i >= n || used[static_cast<std::size_t>(i)]) continue;
            // Marked before judging, so a refused candidate is not measured again for a later
            // pick.
            used[static_cast<std::size_t>(i)] = true;
            LevelDraft d = candidates[static_cast<std::size_t>(i)].draft;
            std::string why;
            if (!Judge(d, out, why)) {
                log << "  refused by the real board: " << why << "\n";
                continue;
            }
            // The recipe's range is tested again here on the optimum the solver proved, which need
            // not be the one the generator worked with.
            if (!params.optimum.Contains(*d.optimum)) {
                log << "  the solver puts a candidate at " << *d.optimum << " moves, outside the range\n";
                continue;
            }
            boards_.insert(BoardText(d));
            if (!name.empty()) d.name = params.count == 1 ? name : name + " " + std::to_string(accepted + 1);
            if (tutorial) d.tutorial = TutorialFor(d.solution);
            log << "  optimum " << *d.optimum << " (" << d.solution << "), real difficulty "
                << LevelFigures::FromJson(d.measures).Difficulty() << ", model "
                << static_cast<int>(candidates[static_cast<std::size_t>(i)].difficulty * 10) / 10.0 << "\n"
                << d.Drawing();
            out.levels.push_back(std::move(d));
            placed = true;
            ++accepted;
        }
    }
    // A short batch fails the chapter instead of yielding a shorter pack.
    if (accepted < params.count) {
        log << "chapter " << out.name << ": only " << accepted << " of " << params.count
            << " generated levels; loosen the parameters or raise the attempts\n";
        return false;
    }
    return true;
}

// What the shipped-level check will pay for this pack: the solver plays
// about every board within the optimum of every level.
void PackBuilder::ReportLoad(const std::vector<LevelDraft>& pack, std::ostream& log) const {
    long long boards = 0;
    int largest = 0;
    // A level that cannot be measured adds no boards, though it still counts in the number of
    // levels reported.
    for (const LevelDraft& d : pack)
        if (const auto r = LevelGenerator::Measure(d)) {
            boards += r->statesWithinOptimum;
            largest = std::max(largest, r->statesWithinOptimum);
        }
    log << "solver load: " << boards << " boards within the optima of " << pack.size() << " levels (largest "
        << largest << ")\n";
}

// Logs every break and not just the first. With a hardest optimum of 6 in the window, 9 passes and
// 10 does not. Each level has been through Judge, so its optimum is set.
bool PackBuilder::CheckCurve(const std::vector<LevelDraft>& pack, std::ostream& log) const {
    bool ok = true;
    for (std::size_t i = 1; i < pack.size(); ++i) {
        int hardest = 0;
        // Level index 7 is compared with indices 2 to 6; near the start the window is shorter, and
        // index 0 has nothing to be compared with.
        for (std::size_t j = i >= kRiseWindow ? i - kRiseWindow : 0; j < i; ++j)
            hardest = std::max(hardest, *pack[j].optimum);
        if (*pack[i].optimum > hardest + kMaxRise) {
            log << pack[i].scene << " (" << pack[i].name << ") needs " << *pack[i].optimum
                << " moves, more than " << kMaxRise << " over the hardest of the " << kRiseWindow
                << " before it (" << hardest << ")\n";
            ok = false;
        }
    }
    return ok;
}

bool PackBuilder::WritePack(const std::string& folderName, std::vector<LevelDraft>& pack,
                            std::ostream& log) const {
    const fs::path folder = fs::path(content_) / "levels" / folderName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Old levels go first: when a pack shrinks from 40 levels to 30, files 031 to 040 would
    // otherwise stay and be read as part of it.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") fs::remove(entry.path(), ec);
    for (std::size_t i = 0; i < pack.size(); ++i) {
        const fs::path path = folder / (Numbered(static_cast<int>(i + 1)) + ".json");
        std::ofstream out(path, std::ios::binary);
        out << pack[i].ToFileText();
        // Also catches a folder that could not be created, since its error code is not tested
        // above and the file then fails to open.
        if (!out) {
            log << path.string() << " cannot be written\n";
            return false;
        }
    }
    log << "wrote " << pack.size() << " levels to " << folder.string() << "\n";
    return true;
}

/*
 * Turns a command name and its arguments into a run of the level tools and an exit status. Run
 * picks a handler; the handler parses its own flags first and returns the usage status before any
 * work starts, then builds the solver-backed helpers it needs and hands them drafts or folders.
 * Show and Sight carry on past a bad file and remember the failure, while Pack stops at the first
 * recipe that fails. Generate joins the two halves of the tool: the quick model proposes
 * candidates, and the real solver, unless switched off, decides which are written.
 */
#include "tools/levelgen/LevelCommands.h"

#include "levelgen/DepthRules.h"
#include "levelgen/LevelGenerator.h"
#include "tools/levelgen/LevelJudge.h"
#include "tools/levelgen/LevelProver.h"
#include "tools/levelgen/LevelSight.h"
#include "tools/levelgen/PackBuilder.h"
#include "tools/levelgen/PackSurvey.h"
#include "tools/levelgen/SceneListSync.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

constexpr int kOk = 0, kFailed = 1, kUsage = 2;

// Adds a half before the cast cuts the fraction, so 0.126 becomes 12.6, then 13.1, then "13%".
// This rounds correctly for shares of zero and above.
std::string Percent(double share) {
    return std::to_string(static_cast<int>(share * 100 + 0.5)) + "%";
}

// A "+" after the board count marks a search flagged as exhausted, whose count is not the full
// number of boards.
std::string ModelLine(const ModelSolver::Result& r) {
    std::ostringstream out;
    if (r.solvable)
        out << "model: optimum " << r.optimum << " (" << r.swipes << "), ";
    else
        out << "model: no solution, ";
    out << r.reachable << (r.exhausted ? "+" : "") << " boards (" << r.statesWithinOptimum
        << " within the optimum), dead ends " << Percent(r.deadShare) << ", random win "
        << Percent(r.randomWin) << ", winning first swipes " << r.optimalFirstSwipes;
    // The cast cuts to one decimal instead of rounding: 12.37 becomes 123, then 12.3. Without a
    // solution there is no optimum to build a difficulty on, so the figure is left out.
    if (r.solvable) out << ", difficulty " << static_cast<int>(LevelGenerator::Difficulty(r) * 10) / 10.0;
    return out.str();
}

// Takes the argument after the flag and moves i onto it, so the caller's own ++i then steps past
// both. With {"--kerf", "x", "a.json"} and i = 0 it yields "x" and leaves i at 1. At the end of
// the list it returns false and changes nothing.
bool FlagValue(const std::vector<std::string>& args, std::size_t& i, std::string& value) {
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

// The path comes from a macro, so it is fixed when the tool is built and does not depend on the
// working directory.
std::string DefaultContent() {
    return KERF_CONTENT_DIR;
}

// The real board's verdict on a candidate: proved, and (unless the depth
// rules are off) measured and held to them as a pack would hold it.
bool Keep(const GenParams& params, LevelJudge& judge, LevelProver& prover, LevelDraft& draft,
          std::string& why) {
    // Two swipes of slack above the wanted range: with an upper end of 12 the solver looks as far
    // as 14. A candidate that is slightly too long still gets a proved optimum, which Generate can
    // then report when it drops it.
    if (!params.depth) return prover.Prove(draft, params.optimum.hi + 2, why);
    LevelJudge::Setting setting;
    setting.turnLimit = params.turnLimit;
    setting.first = params.first;
    setting.teaches = params.teaches;
    // Has to run before the rules are checked: it fills draft.optimum, draft.solution and
    // draft.measures, which are read below. setting.limit stays 0, so the judge derives the limit
    // from the optimum.
    if (!judge.Measure(draft, setting, why)) return false;
    DepthRules::Place place;
    place.chapterFirst = params.first;
    place.tense = params.tense;
    const auto broken = DepthRules::Broken(draft.measures, draft.solution, *draft.optimum, place);
    if (broken.empty()) return true;
    // One broken rule is enough to drop the candidate, so just the first is reported.
    why = broken.front();
    return false;
}

} // namespace

std::string LevelCommands::Usage() {
    return "usage:\n"
           "  levelgen show FILE... [--prove]\n"
           "      draw each level with the quick model's figures (and the solver's with --prove)\n"
           "  levelgen generate [PARAMS] --out DIR [--prefix NAME] [--no-prove]\n"
           "      draw candidates, keep --count of them that the solver proves in the --optimum range\n"
           "  levelgen pack RECIPE... [--content DIR] [--kerf PATH]\n"
           "      build the packs the recipes describe into content/levels/<folder>/, in order\n"
           "  levelgen sync [--content DIR]\n"
           "      rewrite the level lists of content/scenes/Main.json from the packs\n"
           "  levelgen measure [FOLDER...] [--jobs N] [--workers N] [--content DIR]\n"
           "      measure every level's depth with the real board and record it in its file\n"
           "  levelgen report [FOLDER...] [--png FILE] [--content DIR]\n"
           "      each pack's recorded figures, what breaks the rules, and the curve picture\n"
           "  levelgen sight FILE... [--kerf PATH]\n"
           "      how much of each hole, saw, spike, door, key and button the level camera shows (xvfb-run)\n"
           "      each pack's recorded figures, what breaks the rules, and the curve picture\n"
           "PARAMS:\n" +
           GenParams::Keys() +
           "  --kerf PATH   the game binary that proves levels (default: beside tools/)\n";
}

// The names are matched exactly. measure and report share Survey because they take the same
// options; the name is passed on to choose the work and to label its messages.
int LevelCommands::Run(const std::string& command, const std::vector<std::string>& args) {
    if (command == "show") return Show(args);
    if (command == "generate") return Generate(args);
    if (command == "pack") return Pack(args);
    if (command == "sync") return Sync(args);
    if (command == "measure" || command == "report") return Survey(command, args);
    if (command == "sight") return Sight(args);
    std::fprintf(stderr, "levelgen: unknown command \"%s\"\n%s", command.c_str(), Usage().c_str());
    return kUsage;
}

int LevelCommands::Show(const std::vector<std::string>& args) {
    bool prove = false;
    std::string kerf = RealSolver::DefaultBinary();
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--prove")
            prove = true;
        else if (args[i] == "--kerf" && FlagValue(args, i, kerf))
            continue;
        else
            files.push_back(args[i]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "levelgen show: name at least one level file\n");
        return kUsage;
    }
    // Built even without --prove; its scratch directory goes away when this function returns.
    LevelProver prover{RealSolver(kerf)};
    int status = kOk;
    for (const std::string& file : files) {
        std::string error;
        auto draft = LevelDraft::Load(file, error);
        if (!draft) {
            std::fprintf(stderr, "levelgen: %s\n", error.c_str());
            status = kFailed;
            continue;
        }
        std::cout << "== " << file << "  \"" << draft->scene << "\"";
        if (!draft->name.empty()) std::cout << " (" << draft->name << ")";
        std::cout << "  " << draft->Width() << "x" << draft->Height() << "\n" << draft->Drawing();
        const auto model = LevelGenerator::Measure(*draft);
        // Measure returns nothing when the draft fails its check, and it drops the reason. Check
        // is therefore called again here to get the text to print.
        if (!model) {
            std::string why;
            draft->Check(why);
            std::cout << "refused: " << why;
            status = kFailed;
            continue;
        }
        std::cout << ModelLine(*model) << "\n";
        if (draft->optimum)
            std::cout << "file: optimum " << *draft->optimum << " (" << draft->solution << ")\n";
        if (prove) {
            // Proving overwrites the optimum and solution, so it works on a copy. The level file
            // itself is not written, and a proof that fails is printed without changing the exit
            // status.
            LevelDraft proved = *draft;
            std::string why;
            if (prover.Prove(proved, 40, why))
                std::cout << "solver: optimum " << *proved.optimum << " (" << proved.solution << ")\n";
            else
                std::cout << "solver: " << why << "\n";
        }
    }
    return status;
}

// Draws candidates with the model, then walks them in spread order and writes those that pass
// until params.count files exist. Files are numbered by levels written, not by candidates tried,
// so dropped candidates leave no gaps in the names.
int LevelCommands::Generate(const std::vector<std::string>& args) {
    GenParams params;
    std::string out, prefix = "Draft ", kerf = RealSolver::DefaultBinary(), error;
    bool prove = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--no-prove") {
            prove = false;
            continue;
        }
        // rfind with position 0 is a prefix test. The || matters: FlagValue moves i, so it must
        // not run for an argument that is no flag.
        if (a.rfind("--", 0) != 0 || !FlagValue(args, i, value)) {
            std::fprintf(stderr, "levelgen generate: expected --key value, not \"%s\"\n", a.c_str());
            return kUsage;
        }
        // Flags not known here go to GenParams without their dashes, so "--count 5" becomes
        // Set("count", "5"), and GenParams decides whether the key and value are valid.
        if (a == "--out")
            out = value;
        else if (a == "--prefix")
            prefix = value;
        else if (a == "--kerf")
            kerf = value;
        else if (!params.Set(a.substr(2), value, error)) {
            std::fprintf(stderr, "levelgen generate: %s\n", error.c_str());
            return kUsage;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "levelgen generate: --out DIR is needed\n");
        return kUsage;
    }
    std::filesystem::create_directories(out);
    const LevelGenerator generator(params);
    auto candidates = generator.Generate(std::cerr);
    LevelProver prover{RealSolver(kerf)};
    LevelJudge judge{RealSolver(kerf), {}};
    int written = 0;
    // The indices refer to a list that Generate sorted by difficulty, easiest first. Those beyond
    // the first params.count are tried only when earlier ones were dropped.
    for (std::size_t k : LevelGenerator::SpreadOrder(candidates.size(), params.count)) {
        if (written >= params.count) break;
        auto& c = candidates[k];
        std::string why;
        if (prove && !Keep(params, judge, prover, c.draft, why)) {
            std::cerr << "levelgen: dropped a candidate: " << why << "\n";
            continue;
        }
        // The model already placed its own optimum in this range, but the real board may give
        // another, so the proved number is tested again. The optimum can be dereferenced because
        // Keep returned true.
        if (prove && !params.optimum.Contains(*c.draft.optimum)) {
            std::cerr << "levelgen: dropped a candidate the solver puts at " << *c.draft.optimum
                      << " moves\n";
            continue;
        }
        // With no proof, the model's answer is recorded in the file as the optimum and solution.
        if (!prove) c.draft.optimum = c.model.optimum, c.draft.solution = c.model.swipes;
        ++written;
        c.draft.scene = prefix + std::to_string(written);
        const auto path = std::filesystem::path(out) / (c.draft.scene + ".json");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is printed.
        std::ofstream(path, std::ios::binary) << c.draft.ToFileText();
        std::cout << "== " << path.string() << "\n" << c.draft.Drawing() << ModelLine(c.model) << "\n";
    }
    std::cerr << "levelgen: wrote " << written << " of " << params.count << " levels\n";
    // Falling short of the count is a failure for the caller's script, though the levels already
    // written stay in place.
    return written == params.count ? kOk : kFailed;
}

int LevelCommands::Pack(const std::vector<std::string>& args) {
    std::string content = DefaultContent(), kerf = RealSolver::DefaultBinary();
    std::vector<std::string> recipes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && FlagValue(args, i, content)) continue;
        if (args[i] == "--kerf" && FlagValue(args, i, kerf)) continue;
        recipes.push_back(args[i]);
    }
    // The comma operator prints the message and then yields kUsage as the value returned; the
    // other handlers use the same form.
    if (recipes.empty()) return std::fprintf(stderr, "levelgen pack: name a RECIPE\n"), kUsage;
    // Packs still to be rebuilt in this run do not hold their solutions against the earlier ones.
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        PackBuilder builder(content, RealSolver(kerf));
        // The last argument is the recipes still to come: for A, B, C the build of B receives {C},
        // and the build of C an empty list. The order on the command line therefore matters.
        if (!builder.Build(recipes[i], std::cerr,
                           {recipes.begin() + static_cast<std::ptrdiff_t>(i + 1), recipes.end()}))
            return kFailed;
    }
    return kOk;
}

int LevelCommands::Sight(const std::vector<std::string>& args) {
    std::string kerf = RealSolver::DefaultBinary();
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!(args[i] == "--kerf" && FlagValue(args, i, kerf))) files.push_back(args[i]);
    if (files.empty()) return std::fprintf(stderr, "levelgen sight: name at least one level file\n"), kUsage;
    LevelSight sight({kerf});
    int status = kOk;
    for (const std::string& file : files) {
        std::string error;
        const auto draft = LevelDraft::Load(file, error);
        // A draft that did not load and a look that failed both end as an empty optional, with the
        // reason in error, so one branch below reports either.
        const auto verdicts = draft ? sight.Look(*draft, error) : std::nullopt;
        if (!verdicts) {
            std::fprintf(stderr, "levelgen sight: %s: %s\n", file.c_str(), error.c_str());
            status = kFailed;
            continue;
        }
        for (const auto& v : *verdicts)
            std::printf("%s: %s at %s: %d %%\n", file.c_str(), v.what.c_str(), v.size.c_str(),
                        static_cast<int>(v.share * 100 + 0.5));
        // Anything reported as hidden fails the whole run, but the remaining files are still
        // looked at.
        if (!sight.Hidden(*verdicts).empty()) status = kFailed;
    }
    return status;
}

int LevelCommands::Sync(const std::vector<std::string>& args) {
    std::string content = DefaultContent();
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!(args[i] == "--content" && FlagValue(args, i, content)))
            return std::fprintf(stderr, "levelgen sync: unknown argument \"%s\"\n", args[i].c_str()), kUsage;
    std::string error;
    if (!SceneListSync::Write(content, error)) {
        std::fprintf(stderr, "levelgen sync: %s\n", error.c_str());
        return kFailed;
    }
    return kOk;
}

int LevelCommands::Survey(const std::string& command, const std::vector<std::string>& args) {
    PackSurvey::Options options;
    options.content = DefaultContent();
    // Goes up from the built-in content directory: /x/content gives /x/tools/levelgen/recipes. A
    // later --content does not move it; --recipes does.
    options.recipes =
        (std::filesystem::path(DefaultContent()).parent_path() / "tools" / "levelgen" / "recipes").string();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        const std::string& a = args[i];
        // Anything without leading dashes is a folder name, so folders and flags may be mixed in
        // any order.
        if (a.rfind("--", 0) != 0) {
            options.folders.push_back(a);
            continue;
        }
        if (!FlagValue(args, i, value))
            return std::fprintf(stderr, "levelgen %s: %s needs a value\n", command.c_str(), a.c_str()),
                   kUsage;
        // atoi gives 0 for text that is no number, and the max lifts that to 1, so "--jobs abc"
        // runs a single job.
        if (a == "--content")
            options.content = value;
        else if (a == "--recipes")
            options.recipes = value;
        else if (a == "--png")
            options.picture = value;
        else if (a == "--jobs")
            options.jobs = std::max(1, std::atoi(value.c_str()));
        else if (a == "--workers")
            options.workers = std::max(1, std::atoi(value.c_str()));
        else
            return std::fprintf(stderr, "levelgen %s: unknown argument \"%s\"\n", command.c_str(), a.c_str()),
                   kUsage;
    }
    // Measuring logs its progress to stderr, while the report is the product itself and goes to
    // stdout, where it can be redirected.
    if (command == "measure") return PackSurvey::Measure(options, std::cerr) ? kOk : kFailed;
    return PackSurvey::Report(options, std::cout) ? kOk : kFailed;
}

// `kerf hint LEVEL [--swipes SEQ] [--max-moves N] [--workers N] [--content DIR]`:
// the next swipe of a fewest-moves solution from the board the given swipes
// reach, and how many counted moves are left, found by the solver from that
// very board.
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/LevelLoad.h"
#include "board/Board.h"
#include "board/HintSearch.h"
#include "board/LevelRunner.h"
#include "platform/content/ContentLocator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

constexpr const char* kHintUsage =
    "usage: kerf hint LEVEL [--swipes SEQ] [--max-moves N] [--workers N] [--content DIR]\n";
// A frame budget used twice: once for the level to start and once for the board to come to rest
// after the swipes.
constexpr int kMaxFrames = 36000;
constexpr int kDefaultMovesAhead = 30;

struct HintOptions {
    std::string level;
    std::vector<Brick::Direction> swipes;
    int movesAhead = kDefaultMovesAhead;
    int workers = 0;
};

// Returns false with error set on the first bad argument; o may then be partly filled.
bool ReadHintOptions(const Args& args, HintOptions& o, std::string& error) {
    ArgReader r(args);
    while (!r.Done()) {
        const std::string a = r.Next();
        std::string text;
        long long n = 0;
        bool ok = true;
        if (a == "--swipes") {
            ok = r.Value(a, text) && LevelRunner::ParseSwipes(text, error, o.swipes);
        } else if (a == "--max-moves" || a == "--workers") {
            // Both numbers share one branch: --max-moves takes 0 to 200 and --workers 0 to 1000,
            // so the cast to int cannot overflow.
            ok = r.IntValue(a, n, 0, a == "--max-moves" ? 200 : 1000);
            if (ok) (a == "--max-moves" ? o.movesAhead : o.workers) = static_cast<int>(n);
        } else if (a == "--content") {
            ok = r.Value(a, text), ContentLocator::Use(text);
        } else if (!a.empty() && a[0] == '-') {
            r.Fail("unknown argument \"" + a + "\""), ok = false;
        } else if (o.level.empty()) {
            o.level = a;
        } else {
            r.Fail("one LEVEL only; \"" + a + "\" is a second"), ok = false;
        }
        // A malformed swipe sequence leaves its reason in error, while a missing or out-of-range
        // value leaves it in the reader, so error is looked at first.
        if (!ok) {
            if (error.empty()) error = r.Error();
            return false;
        }
    }
    if (o.level.empty()) error = "hint needs a LEVEL (a level file or a scene name)";
    return error.empty();
}

// A board that is won or lost has no next swipe: a lost one is only left by
// starting the level again.
void WriteNoHint(nlohmann::ordered_json& out, LevelRunner::Status status) {
    // Both keys are written as null rather than left out, except that a won board has 0 moves
    // left. A board still in play for which the search finds no move also comes here and gets two
    // nulls.
    out["hint"] = nullptr;
    out["movesLeft"] = status == LevelRunner::Status::Complete ? nlohmann::ordered_json(0) : nullptr;
}

} // namespace

// Prints one JSON object on stdout. Having no hint to give is still kExitOk; kExitSearchFailed is
// kept for a search that was unavailable.
int RunHintCommand(const Args& args) {
    HintOptions o;
    std::string error;
    if (!ReadHintOptions(args, o, error)) {
        std::fprintf(stderr, "kerf hint: %s\n%s", error.c_str(), kHintUsage);
        return kExitUsage;
    }
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    Engine engine;
    LevelRunner run(engine);
    if (const auto code = LoadLevelOrReport(run, o.level, "hint")) return *code;
    bool timedOut = !run.RunUntilStarted(kMaxFrames);
    // After a failed start the swipes are skipped, and the timeout is passed on to CurrentStatus.
    for (Brick::Direction d : o.swipes)
        if (!timedOut) run.Swipe(d);
    // The limit is counted from the frames already run: at frame 500 it is 36500, so a long swipe
    // sequence does not use up the settling time.
    if (!timedOut) timedOut = !run.RunUntilRest(run.Frames() + kMaxFrames);
    const LevelRunner::Status status = run.CurrentStatus(timedOut);
    // Read before the search, so it counts the moves of the given swipes alone; movesLeft comes on
    // top of it.
    const int made = run.board().MovesCount();
    nlohmann::ordered_json out;
    out["status"] = LevelRunner::StatusName(status);
    out["moves"] = made;
    if (status != LevelRunner::Status::Playing) {
        WriteNoHint(out, status);
    } else {
        HintSearch::Options options;
        options.movesAhead = o.movesAhead;
        options.workers = o.workers;
        // The search starts from the board as run holds it now, which is why it must be at rest
        // and still in play.
        const HintSearch::Answer answer = HintSearch::From(run, options);
        if (answer.kind == HintSearch::Answer::Kind::Unavailable) {
            std::fprintf(stderr, "kerf hint: %s\n", answer.reason.c_str());
            return kExitSearchFailed;
        }
        if (answer.kind == HintSearch::Answer::Kind::Move) {
            // Made a string because the JSON library would store a bare char as a number.
            out["hint"] = std::string(1, answer.swipe);
            out["movesLeft"] = answer.movesLeft;
            out["swipes"] = answer.swipes;
        } else {
            WriteNoHint(out, status);
        }
    }
    std::printf("%s\n", out.dump().c_str());
    return kExitOk;
}

// A hint searched beside the game: the level loaded again in a world of the
// search's own, the game's swipes played on its start, the board they make
// checked against the game's, and the next swipe of a fewest-moves solution
// from there.
#include "board/HintSearch.h"
#include "app/GameSetup.h"
#include "board/BoardState.h"
#include "board/LevelFile.h"
#include "board/LevelRunner.h"
#include "board/LevelSceneBuilder.h"
#include "board/Solver.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Vibration.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// One brick in the bottom corner and the hole in the top one: up, then
// right, wins; right first leaves it up to win.
constexpr const char* kTiny = R"({
  "scene": "Hint Search Tiny",
  "size": [4, 3],
  "floor": ["...O", ".#..", "...."],
  "bricks": ["....", "....", "B..."]
})";

class HintSearchTest : public ::testing::Test {
  protected:
    HintSearchTest() {
        RegisterGameBehaviours();
        Log::SetQuiet(true);
    }

    EngineOptions Options() const { return EngineOptions{.contentRoot = KERF_CONTENT_DIR}; }

    // The level as the game holds it: a scene of its content, or the tiny
    // one built in memory, whose document the search is handed.
    HintSearch::Request RequestFor(const std::string& scene, const std::string& swipes) {
        HintSearch::Request r;
        r.engine = Options();
        r.scene = scene;
        r.swipes = swipes;
        r.options.workers = 2;
        if (scene == "Hint Search Tiny") {
            ContentErrors errors;
            const auto file = LevelFile::Parse(kTiny, "tiny", errors);
            EXPECT_TRUE(file) << ToString(errors);
            if (file)
                r.document = std::make_shared<const nlohmann::json>(LevelSceneBuilder::BuildScene(*file));
        }
        r.boardKey = KeyAfter(r, swipes);
        return r;
    }

    // The board the game shows after those swipes, played here as the game plays them.
    std::string KeyAfter(const HintSearch::Request& r, const std::string& swipes) {
        Engine engine(Options());
        LevelRunner run(engine);
        if (r.document) engine.content().AddScene(r.scene, *r.document);
        ContentErrors errors;
        EXPECT_EQ(run.Load(r.scene, errors), LevelRunner::LoadResult::Loaded) << ToString(errors);
        EXPECT_TRUE(run.RunUntilStarted(600));
        for (char c : swipes)
            run.Swipe(*LevelRunner::DirectionOf(c));
        EXPECT_TRUE(run.RunUntilRest(run.Frames() + 6000));
        return BoardState::Read(engine.world()).Key();
    }
};

TEST_F(HintSearchTest, AnswersForTheBoardTheGamesSwipesMade) {
    using Kind = HintSearch::Answer::Kind;
    struct Case {
        const char* scene;
        const char* swipes;
        Kind kind;
        char swipe;
        int movesLeft;
    };
    const Case cases[] = {
        {"Hint Search Tiny", "", Kind::Move, 'U', 2},
        // From the start the hint is up; after up it is right: the swipes are played first.
        {"Hint Search Tiny", "U", Kind::Move, 'R', 1},
        {"Hint Search Tiny", "R", Kind::Move, 'U', 1},
        {"Hint Search Tiny", "UR", Kind::Won, 0, 0},
        // A shipped level by its scene name, as the game loads it: right, up
        // and left leave its brick where the walls let it nowhere near the hole.
        {"Level 5", "RUL", Kind::NoWayLeft, 0, 0},
        {"Level 5", "D", Kind::Move, 'R', 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " after \"" + c.swipes + "\"");
        HintSearch search(RequestFor(c.scene, c.swipes));
        const HintSearch::Answer a = search.Wait();
        EXPECT_EQ(a.kind, c.kind) << a.reason;
        EXPECT_EQ(a.swipe, c.swipe);
        if (c.kind == Kind::Move) {
            EXPECT_EQ(a.movesLeft, c.movesLeft);
            EXPECT_EQ(a.swipes.front(), c.swipe);
        }
        EXPECT_EQ(search.Poll()->kind, a.kind) << "the answer stays once taken";
    }
}

// Swipes that do not make the board the game shows (a board the game has
// changed some other way) give no hint rather than a hint for another board.
TEST_F(HintSearchTest, SwipesThatMakeAnotherBoardThanTheGamesGiveNoHint) {
    HintSearch::Request r = RequestFor("Hint Search Tiny", "U");
    r.boardKey = KeyAfter(r, "");
    HintSearch search(std::move(r));
    const HintSearch::Answer a = search.Wait();
    EXPECT_EQ(a.kind, HintSearch::Answer::Kind::Unavailable);
    EXPECT_NE(a.reason.find("another board"), std::string::npos) << a.reason;
}

// A search runs on threads beside the game, which keeps reading and setting
// the player's vibration setting meanwhile: the search must neither turn it
// off under the game nor put back, when it ends, what it found at its start.
TEST_F(HintSearchTest, ASearchOnAnotherThreadLeavesThePlayersVibrationSettingAlone) {
    Vibration::SetEnabled(true);
    std::mutex m;
    std::condition_variable cv;
    bool searching = false, toggled = false;
    std::thread searcher([&] {
        Engine engine(Options());
        LevelRunner run(engine);
        ContentErrors errors;
        ASSERT_EQ(run.Load("Level 5", errors), LevelRunner::LoadResult::Loaded) << ToString(errors);
        ASSERT_TRUE(run.RunUntilStarted(600));
        Solver::Options o;
        o.workers = 2;
        o.onLayer = [&](int, int, int) {
            std::unique_lock lock(m);
            if (searching) return;
            searching = true;
            cv.notify_all();
            cv.wait(lock, [&] { return toggled; });
        };
        EXPECT_TRUE(Solver::Solve(run, o).solvable);
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return searching; });
        EXPECT_TRUE(Vibration::IsEnabled()) << "the game's thread still vibrates while a search runs";
        Vibration::SetEnabled(false);
        toggled = true;
        cv.notify_all();
    }
    searcher.join();
    EXPECT_FALSE(Vibration::IsEnabled()) << "the player turned vibration off during the search";
    Vibration::SetEnabled(true);
}

} // namespace

// Two worlds in one process play two boards that never see each other: two
// different tiny levels played side by side, swipes and frames interleaved,
// end exactly as each ends when played alone.
#include "BoardScene.h"

#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/BoardState.h"
#include "board/BrickCutGame.h"
#include "board/Connection.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Direction = Brick::Direction;

namespace {

// A joined pair that a saw cuts, a hole, spikes that toggle with the turns
// and a key that opens a door: every registry and event of the board in use.
BoardScene LevelA() {
    BoardScene scene(
        {
            "......",
            "..K...",
            ".#..^H",
            "......",
        },
        {
            "B.....",
            "B.....",
            "......",
            "...B..",
        });
    scene.Saw({3, 3}, 'N').Door({5, 1}, 'E');
    return scene;
}

// Smaller, with a group moved by its button and lowered spikes.
BoardScene LevelB() {
    BoardScene scene(
        {
            "....",
            "._g.",
            "...H",
        },
        {
            "B..1",
            "....",
            ".B..",
        });
    scene.Sequence(1, {"Down"});
    return scene;
}

// One game in a world of its own.
class Game {
  public:
    explicit Game(const BoardScene& scene) {
        BoardScene::AddTemplates(engine_.content());
        engine_.content().AddScene("Level", scene.ToJson());
        // The load's behaviours reach their engine as the current one.
        const Engine::CurrentScope current(engine_);
        EXPECT_TRUE(engine_.world().LoadSceneNow("Level").empty());
        engine_.RunFrames(1);
    }

    Board& board() { return engine_.world().System<Board>(); }
    World& world() { return engine_.world(); }

    void Swipe(Direction d) {
        static const Vec2 screen[4] = {Vec2(0, 1), Vec2(1, 0), Vec2(0, -1), Vec2(-1, 0)};
        BrickCutGame* game = BrickCutGame::Instance(world());
        ASSERT_NE(game, nullptr);
        game->OnSwipe(screen[static_cast<int>(d)]);
    }
    void RunFrames(int frames) { engine_.RunFrames(frames); }
    void Settle() {
        engine_.RunUntil(
            [this] {
                const BrickCutGame* game = BrickCutGame::Instance(world());
                return (!game || game->swipeQueue.empty()) && board().MovingBricksCount() == 0;
            },
            1200);
        engine_.RunFrames(2);
    }

    // Everything the rules decide: the board, its counters and registries.
    std::string Outcome() {
        Board& b = board();
        nlohmann::ordered_json state;
        BoardState::Read(world()).WriteJson(state);
        return state.dump() + "|moves " + std::to_string(b.MovesCount()) + "|active " +
               std::to_string(b.ActiveBricksCount()) + "|joins " +
               std::to_string(Connection::ActiveConnectionsCount(world())) + "|spikes " +
               std::to_string(b.activeSpikeCells.size()) + "|doors " + std::to_string(b.doorsState) +
               "|playing " + std::to_string(b.IsInitialized());
    }

  private:
    Engine engine_{EngineOptions{.contentRoot = "", .seed = 3, .headlessFrameTime = 1.0f / 60.0f}};
};

const std::vector<Direction> kSwipesA = {Direction::Right, Direction::Down, Direction::Left, Direction::Up,
                                         Direction::Right};
const std::vector<Direction> kSwipesB = {Direction::Right, Direction::Down, Direction::Left, Direction::Down};

// Each step: a swipe, then a few frames, so that one board travels while
// the other is swiped.
void PlayStep(Game& game, const std::vector<Direction>& swipes, std::size_t step) {
    if (step < swipes.size()) game.Swipe(swipes[step]);
    game.RunFrames(7);
}

std::string PlayAlone(const BoardScene& scene, const std::vector<Direction>& swipes, std::size_t steps) {
    Game game(scene);
    for (std::size_t i = 0; i < steps; ++i)
        PlayStep(game, swipes, i);
    game.Settle();
    return game.Outcome();
}

TEST(TwoWorldsTest, TwoLevelsPlayedSideBySideEndAsEachDoesAlone) {
    RegisterGameBehaviours();
    const std::size_t steps = std::max(kSwipesA.size(), kSwipesB.size()) + 1;
    const std::string aloneA = PlayAlone(LevelA(), kSwipesA, steps);
    const std::string aloneB = PlayAlone(LevelB(), kSwipesB, steps);

    auto a = std::make_unique<Game>(LevelA());
    auto b = std::make_unique<Game>(LevelB());
    EXPECT_EQ(Connection::ActiveConnectionsCount(a->world()), 1);
    EXPECT_EQ(Connection::ActiveConnectionsCount(b->world()), 0)
        << "the other level's joins are not this one's";
    EXPECT_EQ(a->board().fieldSize, Vec2i(8, 6));
    EXPECT_EQ(b->board().fieldSize, Vec2i(6, 5));
    for (std::size_t i = 0; i < steps; ++i) {
        PlayStep(*a, kSwipesA, i);
        PlayStep(*b, kSwipesB, i);
    }
    a->Settle();
    b->Settle();

    EXPECT_EQ(a->Outcome(), aloneA);
    EXPECT_EQ(b->Outcome(), aloneB);
    EXPECT_GT(a->board().MovesCount(), 0);
    EXPECT_GT(b->board().MovesCount(), 0);
    EXPECT_NE(a->board().MovesCount(), b->board().MovesCount()) << "the levels were chosen to differ";
}

TEST(TwoWorldsTest, TwoLevelsPlayedOnTwoThreadsAtOnceEndAsEachDoesAlone) {
    RegisterGameBehaviours();
    const std::size_t steps = std::max(kSwipesA.size(), kSwipesB.size()) + 1;
    const std::string aloneA = PlayAlone(LevelA(), kSwipesA, steps);
    const std::string aloneB = PlayAlone(LevelB(), kSwipesB, steps);
    std::string a, b;
    {
        std::jthread first([&] { a = PlayAlone(LevelA(), kSwipesA, steps); });
        std::jthread second([&] { b = PlayAlone(LevelB(), kSwipesB, steps); });
    }
    EXPECT_EQ(a, aloneA);
    EXPECT_EQ(b, aloneB);
}

} // namespace

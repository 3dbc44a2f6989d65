// Undo in the whole game: the in-level control is there in the modes that
// offer it and takes a counted move back with the counters, is hidden (and
// refused) where turns are counted and in the challenges, and a restart keeps
// the steps, so undo brings the board the restart left back.
#include "HomeFixture.h"
#include "board/Board.h"
#include "board/BoardState.h"
#include "board/BrickCutGame.h"
#include "board/LevelRunner.h"
#include "board/UndoHistory.h"
#include "platform/core/World.h"
#include "screens/UICanvas.h"
#include "screens/UndoButton.h"

#include <gtest/gtest.h>

namespace {

struct ModeCase {
    const char* name;
    LevelManager::GameMode mode;
    bool offered;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

class UndoInGameTest : public HomeFixture {
  protected:
    Board& board() { return engine.world().System<Board>(); }
    UndoHistory& history() { return UndoHistory::Of(engine.world()); }
    std::string Key() { return BoardState::Read(engine.world()).Key(); }

    void SwipeAndRest(const Vec2& direction) {
        Swipe(direction);
        RunUntil([this] { return board().MovingBricksCount() == 0; });
    }
    void UndoAndRest() {
        UndoButton* undo = UndoButton::Find(engine.world());
        ASSERT_NE(undo, nullptr);
        ASSERT_TRUE(undo->Press());
        RunUntil([this] { return !history().Pending() && board().MovingBricksCount() == 0; });
    }
    template <class F> void RunUntil(F done) {
        engine.RunFrames(2);
        for (int frame = 0; !done() && frame < 6000; ++frame)
            engine.RunFrames(1);
        ASSERT_TRUE(done());
    }
    // A level of the mode being played, with its bricks in place.
    void PlayMode(LevelManager::GameMode mode) {
        UICanvas::Instance(engine.world())->SetGameMode(static_cast<int>(mode));
        RunUntil([this] { return board().IsInitialized(); });
    }
    // Swipes until one counts.
    void CountedSwipe() {
        const int before = board().MovesCount();
        for (const Vec2& d : {Vec2(1, 0), Vec2(0, 1), Vec2(-1, 0), Vec2(0, -1)}) {
            SwipeAndRest(d);
            if (board().MovesCount() != before) return;
        }
        FAIL() << "no swipe moved a brick";
    }
};

class UndoModesTest : public UndoInGameTest, public ::testing::WithParamInterface<ModeCase> {};

} // namespace

TEST_P(UndoModesTest, TheControlIsThereOnlyWhereTheModeOffersUndo) {
    const ModeCase& c = GetParam();
    Finished(LevelManager::GameMode::Classic, 20);
    Start();
    PlayMode(c.mode);
    ASSERT_EQ(LevelManager::CurrentGameMode(engine.world()), c.mode);
    const std::string start = Key();
    CountedSwipe();
    ASSERT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Ingame);
    const UndoButton* undo = UndoButton::Find(engine.world());
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->ControlShown(), c.offered);
    EXPECT_EQ(history().Steps(), c.offered ? 1 : 0);
    EXPECT_EQ(history().Request(), c.offered);
    RunUntil([this] { return !history().Pending(); });
    if (c.offered)
        EXPECT_EQ(Key(), start);
    else
        EXPECT_NE(Key(), start) << "nothing was taken back";
}

INSTANTIATE_TEST_SUITE_P(Modes, UndoModesTest,
                         ::testing::Values(ModeCase{"Classic", LevelManager::GameMode::Classic, true},
                                           ModeCase{"Buttons", LevelManager::GameMode::ButtonsAndBoosters,
                                                    true},
                                           ModeCase{"TurnLimit", LevelManager::GameMode::SwipeLimit, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UndoModes, OnlyTheModesWithoutLimitsOrWagersOfferUndo) {
    using M = LevelManager::GameMode;
    for (const auto& [mode, offered] : {std::pair{M::Classic, true},
                                        {M::SwipeLimit, false},
                                        {M::TimeLimit, false},
                                        {M::Figures, true},
                                        {M::BonusSwipesLimit, false},
                                        {M::BonusTimeLimit, false},
                                        {M::ButtonsAndBoosters, true},
                                        {M::SpecialLevel, false}})
        EXPECT_EQ(LevelManager::OffersUndo(mode), offered) << LevelManager::ModeName(mode);
}

TEST_F(UndoInGameTest, UndoTakesBackTheMoveAndItsCountThenARestartIsTakenBackToo) {
    Finished(LevelManager::GameMode::Classic, 20);
    Start();
    const std::string start = Key();
    CountedSwipe();
    const std::string afterOne = Key();
    CountedSwipe();
    ASSERT_EQ(board().MovesCount(), 2);
    const std::string beforeRestart = Key();
    ASSERT_EQ(history().Steps(), 2);

    UndoAndRest();
    EXPECT_EQ(Key(), afterOne);
    EXPECT_EQ(board().MovesCount(), 1);
    CountedSwipe();
    ASSERT_EQ(Key(), beforeRestart) << "the level is played the same way again";

    Tap(UICanvas::Instance(engine.world())->restartButton);
    RunUntil([this] { return board().IsInitialized() && board().MovesCount() == 0; });
    EXPECT_EQ(Key(), start);
    EXPECT_EQ(history().Steps(), 3) << "the two moves and the restart";
    // The first swipe after it shows the in-level screen again, and its
    // control steps back over that swipe, then over the restart.
    CountedSwipe();
    UndoAndRest();
    EXPECT_EQ(Key(), start);
    UndoAndRest();
    EXPECT_EQ(Key(), beforeRestart);
    EXPECT_EQ(board().MovesCount(), 2);

    // The swipes the game counts as played are those of the board it took
    // back: a hint searched beside the game replays them from the start.
    const std::string played = BrickCutGame::Instance(engine.world())->playedSwipes;
    Engine other(EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 3});
    LevelRunner replay(other);
    ContentErrors errors;
    ASSERT_EQ(replay.Load(engine.world().SceneName(), errors), LevelRunner::LoadResult::Loaded)
        << ToString(errors);
    ASSERT_TRUE(replay.RunUntilStarted(36000));
    for (char s : played) {
        replay.Swipe(*LevelRunner::DirectionOf(s));
        ASSERT_TRUE(replay.RunUntilRest(replay.Frames() + 6000));
    }
    EXPECT_EQ(BoardState::Read(other.world()).Key(), beforeRestart) << "replayed " << played;
}

// The keys that take a move back, and one that looks like them and does not.
TEST_F(UndoInGameTest, BackspaceCtrlZAndAPadsYTakeAMoveBackAndZAloneDoesNot) {
    Finished(LevelManager::GameMode::Classic, 20);
    Start();
    const struct {
        KeyPress key;
        bool undoes;
    } cases[] = {
        {{"Backspace"}, true}, {{"Z", false, true}, true}, {{"Pad Y"}, true}, {{"Z"}, false}, {{"Y"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.name + (c.key.ctrl ? " with Ctrl" : ""));
        const std::string before = Key();
        CountedSwipe();
        const std::string after = Key();
        engine.input().PressKey(c.key);
        RunUntil([this] { return !history().Pending() && board().MovingBricksCount() == 0; });
        EXPECT_EQ(Key(), c.undoes ? before : after);
    }
}

// With nothing to take back the control is gone, so neither a press, the
// keys nor the focus can reach it; the first counted move brings it back.
TEST_F(UndoInGameTest, TheControlIsGoneWhileThereIsNothingToTakeBack) {
    Finished(LevelManager::GameMode::Classic, 20);
    Start();
    CountedSwipe();
    UndoButton* undo = UndoButton::Find(engine.world());
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(undo->ControlShown());
    UndoAndRest();
    ASSERT_EQ(history().Steps(), 0);
    const std::string start = Key();
    engine.RunFrames(1);
    EXPECT_FALSE(undo->ControlShown()) << "after every step was taken back";
    EXPECT_FALSE(undo->Press());
    engine.input().PressKey({"Backspace"});
    engine.RunFrames(2);
    EXPECT_FALSE(history().Pending());
    EXPECT_EQ(Key(), start);
    CountedSwipe();
    EXPECT_TRUE(undo->ControlShown());
}

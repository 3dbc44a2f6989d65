// The screen state machine and the finish and failure screens on the
// shipped first scene, headless, through direct calls.
#include "screens/UICanvas.h"
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/BrickCutGame.h"
#include "board/LevelSceneBuilder.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/PaletteManager.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using UIState = UICanvas::UIState;
using GameMode = LevelManager::GameMode;

// Each test starts on the home screen over the first level, with the board built. The canvas is
// looked up once and its pointer used across level reloads, while the board and the game are
// looked up on each call.
class UICanvasTest : public ::testing::Test {
  protected:
    // Behaviours are registered and the level scenes added before "Main" is loaded, since the load
    // and the level that follows it draw on both.
    UICanvasTest() {
        RegisterGameBehaviours();
        LevelSceneBuilder::AddLevelScenes(engine.content());
        const ContentErrors errors = engine.world().LoadSceneNow("Main");
        EXPECT_TRUE(errors.empty()) << ToString(errors);
        // Start-up spans several frames and a second scene load, so all the conditions must hold
        // together. The bound of 600 frames is ten seconds; a start that takes longer shows up as
        // failures in the tests themselves.
        engine.RunUntil(
            [&] {
                return UICanvas::StartedUp(engine.world()) && !engine.world().SceneLoadPending() && Game() &&
                       board().IsInitialized();
            },
            600);
        ui = UICanvas::Instance(engine.world());
    }
    ~UICanvasTest() override { engine.world().Clear(); }

    static std::string Text(const Ref<Label>& l) { return l ? l->text : "<none>"; }
    // Asks whether the object and its parents are active. Tests that care about the object's own
    // switch use ActiveSelf instead.
    static bool Shown(const Ref<GameObject>& o) { return o && o->ActiveInHierarchy(); }
    static bool Shown(const Ref<Label>& l) { return l && l->gameObject().ActiveInHierarchy(); }
    // A requested level is loaded at the end of the frame and built in the next.
    void WaitForLevel() {
        // Without this frame the old board, still initialized, would satisfy the wait at once and
        // the test would go on with the level about to be replaced.
        engine.RunFrames(1);
        engine.RunUntil(
            [&] { return !engine.world().SceneLoadPending() && Game() && board().IsInitialized(); }, 600);
    }
    // Swipes the first way that moves a brick without clearing the board, so
    // the tests do not hang on how the shipped first level is laid out.
    void MoveWithoutFinishing() {
        using D = Brick::Direction;
        for (D d : {D::Up, D::Right, D::Down, D::Left}) {
            // Both counts are read again for each direction, because a restart in the previous
            // round resets the moves.
            const int before = board().MovesCount();
            const int finished = LevelManager::FinishedCount(engine.world());
            Swipe(d);
            // A swipe that cleared the board is undone by loading the level again, and the next
            // direction is tried on the fresh board.
            if (LevelManager::FinishedCount(engine.world()) != finished) {
                ui->RestartLevel();
                WaitForLevel();
                continue;
            }
            // A swipe that moves no brick leaves the count alone, so a higher count means a brick
            // really moved.
            if (board().MovesCount() > before) return;
        }
        ADD_FAILURE() << "no swipe moves a brick without clearing the board";
    }
    // Plays a swipe as the board would take it from a finger.
    void Swipe(Brick::Direction d) {
        ASSERT_NE(Game(), nullptr);
        const Vec2 v = d == Brick::Direction::Right  ? Vec2(1, 0)
                       : d == Brick::Direction::Left ? Vec2(-1, 0)
                       : d == Brick::Direction::Up   ? Vec2(0, 1)
                                                     : Vec2(0, -1);
        Game()->OnSwipe(v);
        // Both conditions are needed: the queue can be empty while bricks still slide, and bricks
        // can stand still while a swipe waits its turn.
        engine.RunUntil(
            [this] { return board().MovingBricksCount() == 0 && Game() && Game()->swipeQueue.empty(); }, 600);
    }

    Board& board() { return engine.world().System<Board>(); }
    // Can be null while a level is being replaced, which is why the waits test it before asking
    // the board anything.
    BrickCutGame* Game() { return BrickCutGame::Instance(engine.world()); }

    // The fixed seed and frame time make runs repeatable and turn frame counts into durations: 60
    // frames are one second. As a member it is ready before the constructor's body uses it.
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 3, .headlessFrameTime = 1.0f / 60.0f}};
    UICanvas* ui = nullptr;
};

TEST_F(UICanvasTest, StartUpShowsHomeOverTheFirstLevelWithItsBubblesAndCompliments) {
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Home);
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 1);
    ASSERT_EQ(UICanvas::Of(engine.world()).compliments.size(), 7u);
    for (const std::string& c : UICanvas::Of(engine.world()).compliments)
        EXPECT_NE(c, "NO STRING");
    EXPECT_FALSE(Shown(ui->tryAgainScreen));
    EXPECT_FALSE(Shown(ui->tryBonusAgainScreen));
    // Looks at each screen's own switch, so a screen left on under a hidden parent would still be
    // caught.
    for (const UICanvas::ScreenRoot& s : ui->screens)
        if (s.state != UIState::Home && s.root) {
            EXPECT_FALSE(s.root->ActiveSelf()) << "screen " << UICanvas::StateName(s.state);
        }
}

TEST_F(UICanvasTest, TheFirstSceneNamesEachScreenOnce) {
    std::vector<std::string> named;
    for (const UICanvas::ScreenRoot& s : ui->screens) {
        EXPECT_NE(s.root.get(), nullptr) << UICanvas::StateName(s.state);
        named.emplace_back(UICanvas::StateName(s.state));
    }
    // Pins both the set and the order in the shipped scene; adding a screen to the content means
    // extending this list.
    EXPECT_EQ(named,
              (std::vector<std::string>{"Home", "Ingame", "LevelFinished", "StoreScreen", "BonusFinishScreen",
                                        "NineChestsScreen", "SkinOfferScreen", "IAPStore", "LevelSelect"}));
    EXPECT_EQ(ui->ScreenOf(UIState::FreeskinGauge), nullptr) << "the gauge has no screen of its own";
    EXPECT_EQ(ui->ScreenOf(UIState::LastState), nullptr);
}

// The screens are found by the state they name, so the order content lists them in is free.
TEST_F(UICanvasTest, ScreensInAnyOrderShowTheirOwnStates) {
    // Reversing the list puts every screen but the middle one at another index, so a lookup by
    // position would show the wrong screen.
    std::reverse(ui->screens.begin(), ui->screens.end());
    for (UIState state : {UIState::StoreScreen, UIState::IAPStore, UIState::LevelSelect, UIState::Ingame}) {
        ui->SetState(state);
        for (const UICanvas::ScreenRoot& s : ui->screens)
            EXPECT_EQ(s.root->ActiveSelf(), s.state == state)
                << UICanvas::StateName(s.state) << " while " << UICanvas::StateName(state) << " is up";
    }
    // The shop was the second of the four states and two more followed, so the indicator stays
    // under the shop after it closes.
    EXPECT_EQ(ui->crystalsIndicator->Parent(), ui->ScreenOf(UIState::IAPStore))
        << "moved under the crystal shop";
}

TEST_F(UICanvasTest, LevelBubblesShowTheFiveLevelsAroundTheCurrentOne) {
    // Levels come in blocks of five and the first bubble is level - (level - 1) % 5: for 7 that is
    // 7 - 1 = 6, for 10 it is 10 - 4 = 6, and 11 opens the next block.
    for (const auto& [level, first] :
         std::vector<std::pair<int, int>>{{1, 1}, {5, 1}, {6, 6}, {7, 6}, {10, 6}, {11, 11}}) {
        LevelManager::SetCurrentLevel(engine.world(), level);
        // Fresh labels stand in for the scene's own bubbles in each round, so a text left from the
        // round before cannot pass for a new one.
        std::vector<Ref<GameObject>> bubbles;
        for (int i = 0; i < 5; ++i) {
            GameObject& o = engine.world().CreateObject("Bubble");
            o.Add<Label>();
            bubbles.emplace_back(&o);
        }
        ui->levelBubblesTexts = bubbles;
        ui->FillLevelBubbles();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bubbles[static_cast<std::size_t>(i)]->Get<Label>()->text, std::to_string(first + i))
                << "level " << level;
    }
}

TEST_F(UICanvasTest, LastStateGoesBackToTheStateBeforeTheStoreAndShowsThePersistentScreenAgain) {
    // Entering the level first gives the store a state other than home to go back to.
    ui->SetState(UIState::Ingame);
    ui->SetState(UIState::StoreScreen);
    EXPECT_FALSE(ui->persistentScreen->ActiveSelf());
    EXPECT_EQ(ui->LastState(), UIState::Ingame);
    // LastState is a request, not a state to stay in: it resolves to the remembered Ingame, and
    // that becomes the current state.
    ui->SetState(UIState::LastState);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Ingame);
    EXPECT_TRUE(ui->persistentScreen->ActiveSelf());
    EXPECT_TRUE(Shown(Ref<GameObject>(ui->ScreenOf(UIState::Ingame))));
    // Going back leaves lastState alone, so a second back stays put.
    ui->SetState(-1);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Ingame);
}

TEST_F(UICanvasTest, HomeWithThreeCouponsShowsTheNineChestsInsteadAndRemembersHome) {
    ui->SetState(UIState::Ingame);
    // Three coupons are what sends home to the chests; the second half of the test shows that two
    // are not enough.
    CouponsManager::SetCoupons(engine.world(), 3);
    ui->SetState(UIState::Home);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::NineChestsScreen);
    // Home is remembered although it never became the current state, so going back from the chests
    // leads home and not to the level.
    EXPECT_EQ(ui->LastState(), UIState::Home);
    EXPECT_TRUE(ui->ExtraShitShown());
    CouponsManager::SetCoupons(engine.world(), 2);
    ui->SetState(UIState::Home);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Home);
}

TEST_F(UICanvasTest, TheBannerIsUpExactlyWhileTheFinalStateIsIngame) {
    struct Step {
        UIState state;
        bool banner;
    };
    // The skin offer cannot be made, so it ends on home; the chests are reached from home.
    for (const Step& s : {Step{UIState::Ingame, true}, Step{UIState::Home, false},
                          Step{UIState::Ingame, true}, Step{UIState::LevelFinished, false},
                          Step{UIState::Ingame, true}, Step{UIState::SkinOfferScreen, false},
                          Step{UIState::Ingame, true}, Step{UIState::StoreScreen, false},
                          Step{UIState::LastState, true}, Step{UIState::LevelSelect, false}}) {
        // Each state without a banner is entered from Ingame, where the banner is up, so the step
        // proves that the banner was taken down. The LastState step comes from the store and lands
        // on Ingame, so the banner returns.
        ui->SetState(s.state);
        EXPECT_EQ(LocalAdNetwork::Of(engine.world()).IsBannerVisible(), s.banner)
            << UICanvas::StateName(s.state);
    }
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::LevelSelect);
    ui->SetState(UIState::Ingame);
    CouponsManager::SetCoupons(engine.world(), 3);
    ui->SetState(UIState::Home);
    // Home was asked for and the chests came up instead; the banner has to follow the state
    // finally reached.
    EXPECT_FALSE(LocalAdNetwork::Of(engine.world()).IsBannerVisible()) << "redirected to the chests";
}

TEST_F(UICanvasTest, CrystalsRollForOneSecondAndASecondChangeRestartsFromTheLastValueShownInFull) {
    auto shown = [&] { return std::stoi(Text(ui->crystalsCountText)); };
    ui->currentCrystalsIndicatorValue = -1; // never shown: the first change shows at once
    MoneyManager::SetCrystals(engine.world(), 100);
    UICanvas::UpdateCrystalsCountText(engine.world());
    engine.RunFrames(2);
    ASSERT_EQ(shown(), 100);

    // From here the label rolls from 100 to 180 over about 60 frames.
    MoneyManager::SetCrystals(engine.world(), 180);
    UICanvas::UpdateCrystalsCountText(engine.world());
    std::vector<int> values;
    int rollFrames = 0;
    for (int f = 0; f < 70; ++f) {
        // Sampled before the frame runs, so values[0] is the text before any rolling and values[n]
        // the text after n frames.
        values.push_back(shown());
        // The stored value stays at the last amount shown in full until the roll ends, so the
        // frames in which it is not yet 180 measure the roll's length.
        if (ui->currentCrystalsIndicatorValue != 180) ++rollFrames;
        engine.RunFrames(1);
    }
    // One frame of slack each way covers rounding of the summed frame times.
    EXPECT_GE(rollFrames, 59) << "one second";
    EXPECT_LE(rollFrames, 61);
    EXPECT_EQ(values.front(), 100);
    EXPECT_EQ(values.back(), 180);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    const auto between =
        std::count_if(values.begin(), values.end(), [](int v) { return v > 100 && v < 180; });
    // The roll covers 80 crystals in about 60 frames, so most samples lie strictly between the
    // ends even though the slow ends repeat values.
    EXPECT_GT(between, 40) << "it rolls through the values in between";
    // Eased: slow at both ends, fast in the middle.
    EXPECT_LT(values[6] - values[0], values[33] - values[27]);

    MoneyManager::SetCrystals(engine.world(), 300);
    UICanvas::UpdateCrystalsCountText(engine.world());
    // Half a second in, the label is somewhere between 180 and 300. The change to 400 drops that
    // value and starts over from 180.
    engine.RunFrames(30);
    MoneyManager::SetCrystals(engine.world(), 400);
    UICanvas::UpdateCrystalsCountText(engine.world());
    EXPECT_EQ(shown(), 180) << "the roll starts again from the last value shown in full";
    engine.RunFrames(70);
    EXPECT_EQ(shown(), 400);
}

TEST_F(UICanvasTest, CouponIconsShowTheCouponsHeld) {
    // The icons light from the left: with 2 coupons, icons 0 and 1 are on and icon 2 is off.
    for (int coupons = 0; coupons <= 3; ++coupons) {
        CouponsManager::SetCoupons(engine.world(), coupons);
        UICanvas::UpdateCrystalsCountText(engine.world());
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(ui->couponsIndicator->Child(i)->ActiveSelf(), static_cast<int>(i) < coupons)
                << coupons << " coupons, icon " << i;
    }
}

TEST_F(UICanvasTest, TheFirstSwipeOfALevelLeavesHomeForTheLevelButNotTheStore) {
    ui->SetState(UIState::StoreScreen);
    engine.RunFrames(2); // the store's demo board replaces the level
    using D = Brick::Direction;
    // Stops swiping after the first direction that moves something, since that one move is all the
    // check needs.
    for (D d : {D::Up, D::Right, D::Down, D::Left})
        if (board().MovesCount() == 0) Swipe(d);
    ASSERT_GT(board().MovesCount(), 0) << "a swipe moved something";
    // The same first move that would leave home for the level must not close the store.
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::StoreScreen);

    ui->RestartLevel();
    engine.RunFrames(1);
    // The demo board was already initialized, with at least one move made, so the wait also asks
    // for a move count of zero to be sure that the new board is up.
    engine.RunUntil([this] { return board().IsInitialized() && board().MovesCount() == 0; }, 600);
    ASSERT_EQ(UICanvas::CurrentState(engine.world()), UIState::Home);
    // The first move on the reloaded level is what switches home to Ingame.
    MoveWithoutFinishing();
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Ingame);
    EXPECT_EQ(Text(ui->levelText), "LEVEL 1");
    EXPECT_TRUE(Shown(ui->restartButton));
}

TEST_F(UICanvasTest, TheRewardCountsOneCrystalPerFrameAndABoostCountsAgainWithTheOffersHidden) {
    // Boost offers depend on this switch as well as on an advert being available, so it is set to
    // let one appear.
    LevelManager::Of(engine.world()).canIncreaseReward = true;
    LevelManager::SetLevelReward(engine.world(), 40);
    ui->SetState(UIState::LevelFinished);
    std::vector<std::string> texts;
    for (int f = 0; f < 45; ++f) {
        // Taken before each frame, so texts[n] is the label after n frames. The last samples show
        // that it stops at 40 and does not run on.
        texts.push_back(Text(ui->levelRewardText));
        engine.RunFrames(1);
    }
    EXPECT_EQ(texts[0], "+0\u00a7");
    EXPECT_EQ(texts[1], "+1\u00a7");
    EXPECT_EQ(texts[40], "+40\u00a7");
    EXPECT_EQ(texts[44], "+40\u00a7");
    // With an advert available exactly one boost offer is up.
    EXPECT_NE(Shown(ui->tripleAdsButton), Shown(ui->add100AdsButton));

    // The reward becomes 3 * 40 = 120 and the count starts again from zero. Hiding both offers
    // keeps one reward from being boosted twice.
    LevelManager::TripleReward(engine.world()); // the grant of the boost advert
    EXPECT_EQ(LevelManager::LevelReward(engine.world()), 120);
    EXPECT_EQ(Text(ui->levelRewardText), "+0\u00a7");
    EXPECT_FALSE(Shown(ui->tripleAdsButton));
    EXPECT_FALSE(Shown(ui->add100AdsButton));
    // At one crystal a frame the count takes 120 frames; five more leave room for the last one.
    engine.RunFrames(125);
    EXPECT_EQ(Text(ui->levelRewardText), "+120\u00a7");
}

TEST_F(UICanvasTest, WithoutARewardedAdvertNoBoostIsOffered) {
    LocalAdNetwork::Of(engine.world()).switches.rewardedAvailable = false;
    // The switch stays on, so the missing advert is the only thing that can keep the offers away.
    LevelManager::Of(engine.world()).canIncreaseReward = true;
    ui->SetState(UIState::LevelFinished);
    EXPECT_FALSE(Shown(ui->tripleAdsButton));
    EXPECT_FALSE(Shown(ui->add100AdsButton));
}

TEST_F(UICanvasTest, TheFinishScreenShowsGoalsMovesAndTheStatisticsOnEveryFifthLevel) {
    struct Case {
        GameMode mode;
        int level;
        bool statistics;
    };
    // Statistics show when the level divides by 5: 5, 10 and 15 do, 4 and 6 do not. The challenge
    // row has level 5 and still shows none, so the mode counts too.
    for (const Case& c : {Case{GameMode::Classic, 5, true}, Case{GameMode::Classic, 10, true},
                          Case{GameMode::Classic, 4, false}, Case{GameMode::Classic, 6, false},
                          Case{GameMode::SwipeLimit, 15, true}, Case{GameMode::BonusSwipesLimit, 5, false}}) {
        SCOPED_TRACE(std::string(LevelManager::ModeName(c.mode)) + " " + std::to_string(c.level));
        LevelManager::SetCurrentGameMode(engine.world(), c.mode);
        LevelManager::SetCurrentLevel(engine.world(), c.level);
        // Passing through Ingame makes each row enter the finish screen anew, with its own mode
        // and level.
        ui->SetState(UIState::Ingame);
        ui->SetState(UIState::LevelFinished);
        engine.RunFrames(2);
        EXPECT_EQ(Shown(ui->onlyXPlayersText), c.statistics);
        if (c.statistics) {
            // The text is read five seconds later, and only its fixed part is compared because the
            // percentage varies.
            engine.RunFrames(300);
            const std::string text = Text(ui->onlyXPlayersText);
            EXPECT_NE(text.find("% of players"), std::string::npos) << text;
        }
    }
    LevelManager::SetCurrentGameMode(engine.world(), GameMode::Classic);
    LevelManager::SetCurrentLevel(engine.world(), 3);
    ui->SetState(UIState::LevelFinished);
    // The first goal is the most moves that still earn two stars and the second the most that earn
    // three: a goal of 4 gives 8 and 4. The third label is the number of moves made.
    const int goal = LevelManager::GetGoalForLevel(engine.world(), 3);
    auto goalText = [&](std::size_t i) { return ui->levelGoalsTexts[i]->Get<Label>()->text; };
    EXPECT_EQ(goalText(0), std::to_string(2 * goal));
    EXPECT_EQ(goalText(1), std::to_string(goal));
    EXPECT_EQ(goalText(2), std::to_string(board().MovesCount()));
    // Which compliment comes up is not fixed, so the test asks only that it is one of the list.
    EXPECT_NE(std::find(UICanvas::Of(engine.world()).compliments.begin(),
                        UICanvas::Of(engine.world()).compliments.end(), Text(ui->complimentText)),
              UICanvas::Of(engine.world()).compliments.end());
}

TEST_F(UICanvasTest, FailureShowsTheContinueOfferOnlyInTheTurnLimitModeAndLocksTheControlsFor2Point5Seconds) {
    struct Case {
        GameMode mode;
        bool bonus;
        bool continueOffer;
    };
    // Of the six modes only SwipeLimit has turns to add, so it alone offers to continue. The two
    // bonus modes use the other overlay.
    for (const Case& c :
         {Case{GameMode::SwipeLimit, false, true}, Case{GameMode::Classic, false, false},
          Case{GameMode::ButtonsAndBoosters, false, false}, Case{GameMode::SpecialLevel, false, false},
          Case{GameMode::BonusSwipesLimit, true, false}, Case{GameMode::BonusTimeLimit, true, false}}) {
        SCOPED_TRACE(LevelManager::ModeName(c.mode));
        LevelManager::SetCurrentGameMode(engine.world(), c.mode);
        ui->SetState(UIState::Ingame);
        UICanvas::LevelFailed(engine.world(), UICanvas::FailReason::OutOfTurns);
        EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Ingame) << "the overlays are not states";
        EXPECT_EQ(Shown(ui->tryAgainScreen), !c.bonus);
        EXPECT_EQ(Shown(ui->tryBonusAgainScreen), c.bonus);
        // Each overlay locks a control of its own: giving up the challenge on the bonus one,
        // trying again on the other.
        const Ref<Button>& locked = c.bonus ? ui->rejectChallengeButton : ui->tryAgainButton;
        if (!c.bonus) {
            EXPECT_EQ(ui->addTurnsAdsButton->gameObject().ActiveInHierarchy(), c.continueOffer);
        }
        // The lock lasts 2.5 s, which is 150 frames. Frame 148 (2.47 s) is just before its end and
        // frame 152 (2.53 s) just after.
        engine.RunFrames(148);
        EXPECT_FALSE(locked->IsInteractable()) << "still locked at 2.47 s";
        engine.RunFrames(4);
        EXPECT_TRUE(locked->IsInteractable());
        // The overlays are not states, so changing the state is not relied on to hide them; the
        // next row must start with neither up.
        ui->tryAgainScreen->SetActive(false);
        ui->tryBonusAgainScreen->SetActive(false);
    }
}

TEST_F(UICanvasTest, TheNextLevelButtonIsLockedForTheFirst2Point5SecondsOfTheFinishScreen) {
    ui->SetState(UIState::LevelFinished);
    EXPECT_FALSE(ui->nextLevelButton->IsInteractable());
    // Checked on both sides of frame 150, as for the failure overlays.
    engine.RunFrames(148);
    EXPECT_FALSE(ui->nextLevelButton->IsInteractable());
    engine.RunFrames(4);
    EXPECT_TRUE(ui->nextLevelButton->IsInteractable());
}

TEST_F(UICanvasTest, TheBonusFinishCountsByFivesThenTwosAndShowsItsButtonsAtTheEnd) {
    LevelManager::Of(engine.world()).bonusReward = 500;
    ui->SetState(UIState::BonusFinishScreen);
    std::vector<std::string> texts;
    // The loop ends when the buttons appear; the bound of 200 keeps a count that never finishes
    // from hanging the test.
    while (!Shown(ui->bonusFinishButtonsRoot) && texts.size() < 200) {
        texts.push_back(Text(ui->bonusCrystalsText));
        engine.RunFrames(1);
    }
    std::vector<std::string> expected;
    // Steps of five run up to the last 50 crystals, then steps of two: 0 to 445 gives 90 texts and
    // 450 to 498 gives 25, so 115 frames in all. The full 500 appears together with the buttons
    // and is therefore not among the texts.
    for (int i = 0; i < 450; i += 5)
        expected.push_back(std::to_string(i) + "\u00a7");
    for (int i = 450; i < 500; i += 2)
        expected.push_back(std::to_string(i) + "\u00a7");
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(Text(ui->bonusCrystalsText), "500\u00a7");
}

TEST_F(UICanvasTest, ControlsOfTheFailureOverlaysRestartContinueOrGiveUp) {
    LevelManager::SetCurrentGameMode(engine.world(), GameMode::Classic);
    // A move has to be on the count first, or the zero after the restart would prove nothing.
    MoveWithoutFinishing();
    UICanvas::LevelFailed(engine.world(), UICanvas::FailReason::OutOfTurns);
    ui->RestartLevel();
    EXPECT_FALSE(Shown(ui->tryAgainScreen));
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Home);
    // The overlay and the state change within the call, but the board is replaced only over the
    // following frames.
    engine.RunFrames(2);
    EXPECT_EQ(board().MovesCount(), 0) << "the level was loaded again";

    UICanvas::LevelFailed(engine.world(), UICanvas::FailReason::OutOfTurns);
    // Read before the call, so the check is on the three added turns and not on the mode's own
    // limit.
    const int limitBefore = LevelManager::MovesOrTimeLimit(engine.world());
    ui->AddMoreTurns();
    EXPECT_FALSE(Shown(ui->tryAgainScreen));
    EXPECT_EQ(LevelManager::MovesOrTimeLimit(engine.world()), limitBefore + 3);
}

TEST_F(UICanvasTest, TheStarFillIsGoalOverMovesAndFullForALevelFinishedWithoutMoves) {
    LevelManager::SetCurrentGameMode(engine.world(), GameMode::Classic);
    LevelManager::SetCurrentLevel(engine.world(), 6);
    const int goal = LevelManager::GetGoalForLevel(engine.world(), 6);
    // With a goal of 1, a single move would give a fill of 1.0, the same as the case without
    // moves, and the two could not be told apart.
    ASSERT_GT(goal, 1);
    ui->SetState(UIState::LevelFinished);
    // Zero moves cannot be divided by, so that case counts as a full fill.
    EXPECT_EQ(board().MovesCount(), 0);
    EXPECT_FLOAT_EQ(ui->finishScreenAnimator->GetFloat("fillamount"), 1.0f);
    ui->SetState(UIState::Ingame);
    MoveWithoutFinishing();
    ASSERT_GT(board().MovesCount(), 0);
    ui->SetState(UIState::LevelFinished);
    // The ratio is not capped at 1: a goal of 4 reached in 2 moves gives 2.0.
    EXPECT_FLOAT_EQ(ui->finishScreenAnimator->GetFloat("fillamount"),
                    static_cast<float>(goal) / static_cast<float>(board().MovesCount()));
}

TEST_F(UICanvasTest, OneMoveIsAMoveAndMoreAreMoves) {
    LevelManager::SetCurrentGameMode(engine.world(), GameMode::Classic);
    LevelManager::SetCurrentLevel(engine.world(), 6);
    for (const auto& [moves, caption] :
         {std::pair{1, "MOVE"}, std::pair{2, "MOVES"}, std::pair{12, "MOVES"}}) {
        // The count is written straight into the board, as the caption depends only on the number.
        board().movesCount = moves;
        ui->SetState(UIState::LevelFinished);
        EXPECT_EQ(ui->movesCaptionText->text, caption) << moves;
        ui->SetState(UIState::Ingame);
    }
}

TEST_F(UICanvasTest, ATurnLimitLevelPlayedPastItsTurnsOffersTryAgainAndThreeMoreTurnsThatPlayOn) {
    // Unlike SetCurrentGameMode, which the other tests use to change the mode under the loaded
    // level, this one loads a level of that mode.
    ui->SetGameMode(static_cast<int>(GameMode::SwipeLimit));
    WaitForLevel();
    ASSERT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::SwipeLimit);
    const int limit = LevelManager::MovesOrTimeLimit(engine.world());
    ASSERT_GT(limit, 0);
    // Back and forth uses turns without clearing the board.
    auto playUntilFailed = [&] {
        // The bound of 40 swipes ends the loop if the failure never comes; the ASSERT after the
        // call then reports it.
        for (int i = 0; i < 40 && !Shown(ui->tryAgainScreen); ++i) {
            Swipe(i % 2 ? Brick::Direction::Right : Brick::Direction::Left);
            // Gives the overlay a few frames to come up before the loop looks for it again.
            engine.RunFrames(3);
        }
    };
    playUntilFailed();
    ASSERT_TRUE(Shown(ui->tryAgainScreen));
    EXPECT_EQ(Text(ui->tryAgainReasonText), "OUT OF TURNS");
    // The swipe that goes past the limit is refused and not counted.
    EXPECT_EQ(board().MovesCount(), limit);
    // Running out of turns must not count as a finished level.
    EXPECT_EQ(LevelManager::FinishedCount(engine.world()), 0);
    EXPECT_TRUE(ui->addTurnsAdsButton->gameObject().ActiveInHierarchy());

    ui->AddMoreTurns();
    EXPECT_FALSE(Shown(ui->tryAgainScreen));
    EXPECT_EQ(LevelManager::MovesOrTimeLimit(engine.world()), limit + 3);
    // The same loop plays on from where the board stood until the overlay returns. With a limit of
    // 5, it would fail first at 5 moves and then at 8.
    playUntilFailed();
    EXPECT_EQ(board().MovesCount(), limit + 3) << "the level went on for three more turns";

    ui->RestartLevel();
    WaitForLevel();
    EXPECT_EQ(board().MovesCount(), 0);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Home);
    // Restarting reloads the level but keeps the mode the player chose.
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::SwipeLimit);
}

TEST_F(UICanvasTest, ATimeChallengeLeftUnsolvedFailsWhenItsClockRunsOutAndSaysSo) {
    LevelManager::SetGameMode(engine.world(), GameMode::BonusTimeLimit, true);
    WaitForLevel();
    ASSERT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::BonusTimeLimit);
    // In a timed mode the same limit is a number of seconds.
    const int seconds = LevelManager::MovesOrTimeLimit(engine.world());
    ASSERT_GT(seconds, 0);
    MoveWithoutFinishing();
    // The wait covers the whole clock plus two seconds, in frames: a limit of 30 s allows 32 * 60
    // = 1920.
    engine.RunUntil([&] { return Shown(ui->tryBonusAgainScreen); }, (seconds + 2) * 60);
    ASSERT_TRUE(Shown(ui->tryBonusAgainScreen));
    EXPECT_EQ(Text(ui->tryBonusAgainReasonText), "TIME'S UP");
}

TEST_F(UICanvasTest, TheFailureOverlaysSayWhyTheLevelWasLost) {
    struct Case {
        GameMode mode;
        UICanvas::FailReason reason;
        const char* line;
    };
    using R = UICanvas::FailReason;
    // The same reason appears under both overlays, and BrickLost in modes with and without a turn
    // limit, which shows that the line follows the reason and not the mode.
    for (const Case& c : {Case{GameMode::SwipeLimit, R::OutOfTurns, "OUT OF TURNS"},
                          Case{GameMode::Classic, R::BrickLost, "A BRICK WAS LOST"},
                          Case{GameMode::TimeLimit, R::OutOfTime, "TIME'S UP"},
                          Case{GameMode::BonusTimeLimit, R::OutOfTime, "TIME'S UP"},
                          Case{GameMode::BonusSwipesLimit, R::BrickLost, "A BRICK WAS LOST"}}) {
        SCOPED_TRACE(c.line);
        LevelManager::SetCurrentGameMode(engine.world(), c.mode);
        UICanvas::LevelFailed(engine.world(), c.reason);
        // Challenge modes fail on the bonus overlay, which has its own reason label; here those
        // are the two Bonus rows.
        const bool bonus = LevelManager::IsChallengeMode(c.mode);
        EXPECT_EQ(Text(bonus ? ui->tryBonusAgainReasonText : ui->tryAgainReasonText), c.line);
        EXPECT_TRUE(Shown(bonus ? ui->tryBonusAgainReasonText : ui->tryAgainReasonText));
        // Both are hidden, so that a label left visible by one row cannot satisfy the next.
        ui->tryAgainScreen->SetActive(false);
        ui->tryBonusAgainScreen->SetActive(false);
    }
}

// The in-level counters and the finish screen's compliment wear the accent
// of the palette the level was loaded with, as the board's bricks do.
TEST_F(UICanvasTest, TheCountersAndTheComplimentTakeTheAccentOfEachLevelsPalette) {
    LevelManager::SetCurrentGameMode(engine.world(), GameMode::Classic);
    std::vector<Rgba> accents;
    for (int level : {5, 6}) {
        // A real load is needed, because the palette changes with the loaded level and not with
        // the level number alone.
        LevelManager::LoadLevel(engine.world(), level);
        WaitForLevel();
        const Rgba accent = PaletteManager::GetColor(engine.world(), 0);
        accents.push_back(accent);
        // Fetched again after each load instead of being kept from the previous level.
        LevelManager* levels = LevelManager::Instance(engine.world());
        ASSERT_NE(levels, nullptr);
        ui->SetState(UIState::Ingame);
        ASSERT_TRUE(Shown(levels->classicGoalText));
        EXPECT_EQ(levels->classicGoalText->color, accent);
        ui->SetState(UIState::LevelFinished);
        EXPECT_EQ(ui->complimentText->color, accent);
    }
    // With equal accents, a colour left over from level 5 would pass as that of level 6.
    EXPECT_NE(accents[0], accents[1]) << "neighbouring levels have different palettes";
}

TEST_F(UICanvasTest, TheSkinOfferIsConsideredOnlyWhenItsCooldownRunsOut) {
    // The offer needs a skin to show. Without one both calls below would go home, whatever the
    // cooldown.
    ASSERT_GE(SkinManager::GenerateSpecialOfferID(engine.world()), 1)
        << "the shipped catalogue has special-offer skins locked";
    // Each PlayNextLevel takes one off: 2 becomes 1 and leads home, then 1 runs out and the offer
    // comes up, which sets the count to 5.
    UICanvas::Of(engine.world()).skinOfferCooldown = 2;
    ui->PlayNextLevel();
    EXPECT_EQ(UICanvas::Of(engine.world()).skinOfferCooldown, 1);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Home);
    // The next level is still loading after the first call, so the test lets it finish before
    // asking for another.
    WaitForLevel();
    ui->PlayNextLevel();
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::SkinOfferScreen)
        << "an advert is available and a skin is on offer";
    EXPECT_EQ(UICanvas::Of(engine.world()).skinOfferCooldown, 5) << "the offer screen starts the count again";
    EXPECT_FALSE(LocalAdNetwork::Of(engine.world()).IsBannerVisible());

    // Without an advert to watch the offer cannot be made and the way goes home.
    LocalAdNetwork::Of(engine.world()).switches.rewardedAvailable = false;
    // Sets the count so that the next call considers the offer at once; the advert is then the
    // only thing missing.
    UICanvas::Of(engine.world()).skinOfferCooldown = 1;
    WaitForLevel();
    ui->PlayNextLevel();
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Home);
}

TEST_F(UICanvasTest, TheFinishScreensStarsShowTheRatingOfGoalOverMoves) {
    ui->SetState(UIState::LevelFinished);
    GameObject* stars = ui->finishMainSubScreen->FindChild("Stars");
    ASSERT_NE(stars, nullptr);
    struct Case {
        float fill;
        int lit;
    };
    // Goal 4: 3 moves and 4 keep three stars, 5 to 8 two, more than 8 one.
    for (const Case& c :
         {Case{4.0f / 3, 3}, Case{1, 3}, Case{4.0f / 5, 2}, Case{0.5f, 2}, Case{4.0f / 9, 1}}) {
        // Writes the animator's value directly, so no moves are needed, then runs one frame for
        // the stars to follow. In terms of fill, 1 or more keeps three stars and 0.5 or more two;
        // 4/9 is just below and leaves one.
        ui->finishScreenAnimator->SetFloat("fillamount", c.fill);
        engine.RunFrames(1);
        int lit = 0;
        // A star's first child is its lit part, so counting the active ones gives the rating.
        for (GameObject* star : stars->Children())
            lit += star->Child(0)->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(lit, c.lit) << "fill " << c.fill;
    }
}

// Swipes made while the board stands frozen after a failure are not kept to
// be played once the player continues: the extra turns are the player's.
TEST_F(UICanvasTest, SwipesOnAFrozenBoardAreNotPlayedAfterContinuing) {
    ui->SetGameMode(static_cast<int>(GameMode::SwipeLimit));
    WaitForLevel();
    const int limit = LevelManager::MovesOrTimeLimit(engine.world());
    ASSERT_GT(limit, 0);
    // One swipe past the limit, given while the last allowed move still slides,
    // freezes the board at once.
    for (int i = 0; i < limit + 1; ++i) {
        Game()->OnSwipe(i % 2 ? Vec2(1, 0) : Vec2(-1, 0));
        engine.RunUntil([this] { return Game()->swipeQueue.empty(); }, 600);
        // With a limit of 5, swipes 0 to 3 are waited out, swipe 4 is the last allowed one and is
        // left sliding, and swipe 5 arrives on top of it.
        if (i < limit - 1) engine.RunUntil([this] { return board().MovingBricksCount() == 0; }, 600);
    }
    engine.RunFrames(10);
    ASSERT_TRUE(Shown(ui->tryAgainScreen));
    // A frozen board reports itself as not initialized although its bricks are still there.
    ASSERT_FALSE(board().IsInitialized()) << "frozen";
    const int movesAtFailure = board().MovesCount();
    // These four swipes fall on the frozen board; they would use up the added turns if they were
    // kept.
    for (int i = 0; i < 4; ++i) {
        Game()->OnSwipe(i % 2 ? Vec2(1, 0) : Vec2(-1, 0));
        engine.RunFrames(5);
    }
    ui->AddMoreTurns();
    // Two seconds are enough for a kept swipe to be played and counted, so an unchanged count
    // means that none was.
    engine.RunFrames(120);
    EXPECT_EQ(board().MovesCount(), movesAtFailure) << "nothing was played for the player";
    EXPECT_TRUE(Game()->swipeQueue.empty());
}

namespace {

// The level files' own fewest swipes rate the turn-limit and buttons levels:
// an optimal solve shows three stars and the goals are that optimum, never
// the Classic goal of the same level number.
TEST_F(UICanvasTest, TurnLimitAndButtonsLevelsAreRatedByTheirOwnOptimum) {
    struct Case {
        GameMode mode;
        const char* pack;
    };
    for (const Case& c : {Case{GameMode::SwipeLimit, "SwipeLimit"},
                          Case{GameMode::ButtonsAndBoosters, "ButtonsAndBoosters"}}) {
        SCOPED_TRACE(c.pack);
        ui->SetGameMode(static_cast<int>(c.mode));
        WaitForLevel();
        // The file is read directly, so the expected numbers do not come from the code under test.
        // It is 001 because the mode starts on level 1.
        std::ifstream in(std::string(KERF_CONTENT_DIR) + "/levels/" + c.pack + "/001.json");
        // The arguments are no callback, no exceptions on a parse error, and comments allowed in
        // the file.
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false, true);
        const std::string solution = file.value("solution", "");
        const int optimum = file.value("optimum", -1);
        // The solution has one letter per swipe, so its length must equal the stated optimum; a
        // missing optimum reads as -1 and fails here.
        ASSERT_EQ(static_cast<int>(solution.size()), optimum);
        ASSERT_NE(optimum, LevelManager::GetGoalForLevel(engine.world(), 1))
            << "the case tells the two goals apart";
        // Each swipe is played to rest before the next, so the moves made equal the solution's
        // length.
        for (char d : solution)
            Swipe(d == 'U'   ? Brick::Direction::Up
                  : d == 'R' ? Brick::Direction::Right
                  : d == 'D' ? Brick::Direction::Down
                             : Brick::Direction::Left);
        // The finish screen follows the last brick after a delay, so the state has to be waited
        // for.
        engine.RunUntil([this] { return UICanvas::CurrentState(engine.world()) == UIState::LevelFinished; },
                        600);
        ASSERT_EQ(UICanvas::CurrentState(engine.world()), UIState::LevelFinished);
        engine.RunFrames(2);
        // The three-star goal and the moves made are both the optimum after a perfect solve, which
        // makes the fill optimum / optimum = 1 and lights all three stars.
        EXPECT_EQ(Text(Ref<Label>(ui->levelGoalsTexts[1]->Get<Label>())), std::to_string(optimum));
        EXPECT_EQ(Text(Ref<Label>(ui->levelGoalsTexts[2]->Get<Label>())), std::to_string(optimum));
        EXPECT_FLOAT_EQ(ui->finishScreenAnimator->GetFloat("fillamount"), 1.0f);
        GameObject* stars = ui->finishMainSubScreen->FindChild("Stars");
        ASSERT_NE(stars, nullptr);
        EXPECT_TRUE(stars->ActiveInHierarchy());
        int lit = 0;
        for (GameObject* star : stars->Children())
            lit += star->Child(0)->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(lit, 3);
    }
}

} // namespace

namespace {

// The win is seen: the drop and the floor wave play on the uncovered board
// for a moment before the finish screen comes over it.
TEST_F(UICanvasTest, TheFinishScreenComesAMomentAfterTheLastBrickReachesTheHole) {
    ui->SetState(UIState::Ingame);
    const int finished = LevelManager::FinishedCount(engine.world());
    Game()->OnSwipe(Vec2(1, 0)); // the first level's solution
    // The return value is the number of frames run; reaching 600 means that the condition never
    // came true.
    const int frames =
        engine.RunUntil([&] { return LevelManager::FinishedCount(engine.world()) != finished; }, 600);
    ASSERT_LT(frames, 600) << "the swipe did not clear the first level";
    // The finish is counted at once while the state stays Ingame, and the pending flag covers the
    // time between the two.
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Ingame);
    EXPECT_TRUE(UICanvas::FinishScreenPending(engine.world()));
    // Stops about six frames before the screen is due, then runs twelve to land about six after
    // it. The margin absorbs the truncated cast and the frame in which the wait began.
    engine.RunFrames(static_cast<int>(UICanvas::kWinShownSeconds * 60) - 6);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Ingame) << "still the board";
    engine.RunFrames(12);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::LevelFinished);
    EXPECT_FALSE(UICanvas::FinishScreenPending(engine.world()));
}

} // namespace

namespace {

// A big challenge reward counts for seconds; a tap on the screen (not on
// its continue control) ends the count on the full amount at once.
TEST_F(UICanvasTest, ATapOnTheChallengeFinishEndsTheRewardsCountOnTheFullAmount) {
    // Large enough for the count to be still under way after ten frames, which the two ASSERTs
    // confirm before the tap.
    LevelManager::Of(engine.world()).bonusReward = 2400;
    ui->SetState(UIState::BonusFinishScreen);
    engine.RunFrames(10);
    ASSERT_FALSE(Shown(ui->bonusFinishButtonsRoot));
    ASSERT_NE(Text(ui->bonusCrystalsText), "2400\u00a7");
    GameObject& screen = *ui->bonusFinishButtonsRoot->Parent();
    // The tap area is a button on the screen object itself, the parent of the buttons that are
    // still hidden.
    Button* tapArea = screen.Get<Button>();
    ASSERT_NE(tapArea, nullptr);
    tapArea->Click();
    // Two frames are far too few for the normal count, so the full amount can only come from the
    // tap.
    engine.RunFrames(2);
    EXPECT_EQ(Text(ui->bonusCrystalsText), "2400\u00a7");
    EXPECT_TRUE(Shown(ui->bonusFinishButtonsRoot));
}

} // namespace

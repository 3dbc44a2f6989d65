// The home screen as a player finds it after some play: mode progress and
// unlocks, the new-mode marker, the title and objective, and the challenge
// panel with its reward, wager, accept and decline.
#include "HomeFixture.h"

#include "board/Board.h"
#include "board/Connection.h"
#include "board/Saw.h"
#include "levels/MoneyManager.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "screens/BackButton.h"
#include "screens/Cupbar.h"
#include "screens/UICanvas.h"

namespace {

// Brings up the real home screen in an engine and reads its labels, buttons and panels back. Tests
// write progress with Finished and prefs(), mostly before Start, and call Revisit where progress,
// the level or the coming challenge changes while home is already up. Value-parameterised cases
// cover the mode unlocks and the challenge's stakes. The other tests tap buttons or set states,
// run some frames and follow the effect into the level manager, the scene name, the crystals held
// and the UICanvas state.
struct ModeCase {
    // Levels finished in Classic, SwipeLimit and ButtonsAndBoosters, in that order, before the
    // screen starts.
    int classic, turnLimit, buttons;
    // The mode selected when the checks run. With Classic the test makes no switch and takes the
    // mode Start leaves.
    LevelManager::GameMode current;
    // What must then be shown: the two later modes' buttons and the new-mode marker.
    bool turnLimitButton, buttonsButton, marker;
};

class ModeUnlockTest : public HomeFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeUnlockTest, ButtonsOpenAfterTenAndTwentyClassicLevelsWithTheMarkerUntilPlayed) {
    const ModeCase& c = GetParam();
    Finished(GameMode::Classic, c.classic);
    Finished(GameMode::SwipeLimit, c.turnLimit);
    Finished(GameMode::ButtonsAndBoosters, c.buttons);
    Start();
    // Only the rows that visit a later mode switch, so the Classic rows see the marker as it is
    // before the player has opened anything.
    if (c.current != GameMode::Classic)
        UICanvas::Instance(engine.world())->SetGameMode(static_cast<int>(c.current));
    engine.RunFrames(2);
    EXPECT_EQ(Shown(Home().turnLimitButton), c.turnLimitButton);
    EXPECT_EQ(Shown(Home().buttonsAndBoostersButton), c.buttonsButton);
    EXPECT_EQ(Shown(Home().newGameModeIndicator), c.marker);
}

using M = LevelManager::GameMode;
// The rows sit on both sides of each threshold: 9 and 10 Classic levels for the turn limit, 19 and
// 20 for the buttons. The marker shows while the newly opened mode has no finished level, and goes
// when that mode is selected (10, 0 with SwipeLimit) or has a level finished (10, 2). At 20 it is
// back for the buttons mode, until one level there is finished (20, 2, 1).
INSTANTIATE_TEST_SUITE_P(Progress, ModeUnlockTest,
                         ::testing::Values(ModeCase{9, 0, 0, M::Classic, false, false, false},
                                           ModeCase{10, 0, 0, M::Classic, true, false, true},
                                           ModeCase{10, 0, 0, M::SwipeLimit, true, false, false},
                                           ModeCase{10, 2, 0, M::Classic, true, false, false},
                                           ModeCase{19, 2, 0, M::Classic, true, false, false},
                                           ModeCase{20, 2, 0, M::Classic, true, true, true},
                                           ModeCase{20, 2, 0, M::ButtonsAndBoosters, true, true, false},
                                           ModeCase{20, 2, 1, M::Classic, true, true, false}));

// Puts the three modes in three different states: Classic partly done, the turn limit complete,
// the buttons mode untouched.
TEST_F(HomeFixture, ModeProgressReadsFinishedOfTotalAndACompleteModeShowsItsTick) {
    Finished(GameMode::Classic, 37);
    Start();
    // Written with home already up, so it takes the Revisit below before the texts can be
    // compared.
    Finished(GameMode::SwipeLimit, LevelManager::SwipeLimitLevelsCount(engine.world()));
    Revisit();
    EXPECT_EQ(Text(Home().classicModeProgressText),
              "37/" + std::to_string(LevelManager::ClassicLevelsCount(engine.world())));
    EXPECT_TRUE(Shown(Home().classicModeProgressText));
    EXPECT_FALSE(Shown(Home().classicModeCheck));
    EXPECT_TRUE(Shown(Home().turnLimitModeCheck));
    // ActiveSelf asks for the text's own switch, so a hidden parent cannot make this check pass.
    EXPECT_FALSE(Home().turnLimitModeProgressText->gameObject().ActiveSelf());
    EXPECT_EQ(Text(Home().buttonsAndBoostersModeProgressText),
              "0/" + std::to_string(LevelManager::ButtonsAndBoostersLevelsCount(engine.world())));
}

TEST_F(HomeFixture, TitleAndObjectiveFollowTheModeAndTheLevel) {
    Finished(GameMode::Classic, 20);
    Start();
    // Twenty levels are finished, so the first unfinished one is 21.
    EXPECT_EQ(Text(Home().homeScreenLevelText), "LEVEL 21");
    // The objective depends on whether the loaded level has joins and a saw to slice them.
    const bool slices =
        Connection::ActiveConnectionsCount(engine.world()) > 0 && !engine.world().FindAll<Saw>().empty();
    // The expected text is worked out from the board that was loaded, so the test holds whichever
    // kind of level the 21st is.
    EXPECT_EQ(Text(Home().objectiveText), slices ? "Slice the shape and drop the pieces into the hole"
                                                 : "Drop every brick into the hole");
    UICanvas::Instance(engine.world())->SetGameMode(static_cast<int>(GameMode::SwipeLimit));
    // Waits one frame longer than the screen's objective delay, so that the text read below
    // belongs to the newly loaded level.
    engine.RunFrames(1 + HomeScreen::kObjectiveDelayFrames);
    // Modes count their levels separately: with no SwipeLimit level finished this one starts at 1,
    // although Classic stands at 21.
    EXPECT_EQ(Text(Home().homeScreenLevelText), "LEVEL 1");
    EXPECT_EQ(Text(Home().objectiveText),
              "Finish in " + std::to_string(LevelManager::CurrentSwipeLimit(engine.world())) + " turns");
    UICanvas::Instance(engine.world())->SetGameMode(static_cast<int>(GameMode::ButtonsAndBoosters));
    engine.RunFrames(1 + HomeScreen::kObjectiveDelayFrames);
    EXPECT_EQ(Text(Home().objectiveText), "Press the buttons to move the bricks into the hole");
}

// Searches the Classic levels for a fitting board instead of naming one, so the levels can be
// reordered without touching the test.
TEST_F(HomeFixture, TheFirstLevelsAskToDropAndALevelWithJoinsToSlice) {
    Start();
    ASSERT_EQ(Connection::ActiveConnectionsCount(engine.world()), 0) << "level 1 has a single brick";
    EXPECT_EQ(Text(Home().objectiveText), "Drop every brick into the hole");
    // The first Classic level whose bricks start joined, with a saw to cut them.
    for (int level = 2; level <= LevelManager::ClassicLevelsCount(engine.world()); ++level) {
        LevelManager::LoadLevel(engine.world(), level);
        engine.RunFrames(1);
        // The level is loaded directly under the home screen, so home is visited again to work out
        // the objective for this board.
        Revisit();
        if (Connection::ActiveConnectionsCount(engine.world()) == 0 || engine.world().FindAll<Saw>().empty())
            continue;
        EXPECT_EQ(Text(Home().objectiveText), "Slice the shape and drop the pieces into the hole")
            << "level " << level;
        // The same joins without a saw cannot be sliced: they only drop.
        for (Saw* saw : engine.world().FindAll<Saw>())
            engine.world().DestroyImmediate(saw->gameObject());
        // The saws are already gone from the world here, so this visit judges the same board
        // without them.
        Revisit();
        // The joins must have outlived the saws. Without any, the drop text would be right for
        // another reason and the check below would say nothing about saws.
        ASSERT_GT(Connection::ActiveConnectionsCount(engine.world()), 0);
        EXPECT_EQ(Text(Home().objectiveText), "Drop every brick into the hole") << "level " << level;
        return;
    }
    // Reached only when no level qualified. Without this failure the test would pass having
    // compared no slicing text at all.
    ADD_FAILURE() << "no Classic level starts with joined bricks and a saw";
}

TEST_F(HomeFixture, TheGaugeFollowsTheBonusProgress) {
    prefs().SetInt("bonusprogress", 4);
    Start();
    engine.RunFrames(70); // the cups' fades take a second
    GameObject& bar = Home().cupbar->gameObject();
    // The bar's children are read by position: cups from the front, the marker last. Adding a
    // child at the end, or reordering them, changes what this test looks at.
    GameObject* marker = bar.Children().back();
    EXPECT_TRUE(marker->ActiveSelf());
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(bar.Child(i)->Child(0)->Get<Graphic>()->Alpha(), 1) << "cup " << i;
    // Progress 4 fills cups 0 to 3, whose graphics are opaque. Cup 5 lies beyond it, so its
    // graphic must be fully transparent.
    EXPECT_FLOAT_EQ(bar.Child(5)->Child(0)->Get<Graphic>()->Alpha(), 0);
}

// ---- The challenge ----------------------------------------------------------

struct RewardCase {
    // The crystals held beforehand, then the reward and the wager the panel must name for them.
    int crystals, reward, wager;
};

class ChallengeRewardTest : public HomeFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ChallengeRewardTest, RewardAndWagerFollowTheCrystalsHeld) {
    const RewardCase& c = GetParam();
    prefs().SetInt("bonusprogress", 10);
    prefs().SetInt("crystals", c.crystals);
    Start();
    // Fixes the kind of challenge, because the stakes depend on it: a picture level shows other
    // figures for reward and wager. Revisit then brings the panel up for this kind.
    LevelManager::Instance(engine.world())->nextBonusMode = GameMode::BonusSwipesLimit;
    Revisit();
    ASSERT_TRUE(Shown(Home().challengeScreen));
    EXPECT_FALSE(Shown(Home().mainSubScreen));
    EXPECT_EQ(Text(Home().challengeRewardText), std::to_string(c.reward));
    EXPECT_EQ(Text(Home().challengeWagerText), std::to_string(c.wager));
}

// In these rows the wager is half the reward rounded down, but no more than the player holds: a
// reward of 75 gives 37 with 50 crystals and 0 with none.
INSTANTIATE_TEST_SUITE_P(Crystals, ChallengeRewardTest,
                         ::testing::Values(RewardCase{1000, 600, 300}, RewardCase{2400, 2400, 1200},
                                           RewardCase{50, 75, 37}, RewardCase{0, 75, 0}));

TEST_F(HomeFixture, ChallengePanelNamesTheChallengeOfEachKind) {
    struct Case {
        GameMode mode;
        const char *title, *type, *units;
        // Which of the two ways in is offered: the play button for a staked challenge, the video
        // button for a picture level.
        bool play, ads;
    };
    const Case cases[] = {
        {GameMode::BonusSwipesLimit, "CHALLENGE", "TURN LIMIT", "turns", true, false},
        {GameMode::BonusTimeLimit, "CHALLENGE", "TIME LIMIT", "seconds", true, false},
        {GameMode::SpecialLevel, "PICTURE LEVEL", "PICTURE", "to play", false, true},
    };
    prefs().SetInt("bonusprogress", 10);
    prefs().SetInt("crystals", 5000);
    Start();
    // The kinds follow one another in a single session, so a text or button left over from the
    // kind before fails the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(LevelManager::ModeName(c.mode));
        LevelManager::Instance(engine.world())->nextBonusMode = c.mode;
        LevelManager::Of(engine.world()).nextBonusLevelNumber = 1;
        Revisit();
        EXPECT_EQ(Text(Home().challengeTitleText), c.title);
        EXPECT_EQ(Text(Home().challengeTypeText), c.type);
        EXPECT_EQ(Text(Home().challengeMeasureUnitsText), c.units);
        EXPECT_EQ(Shown(Home().challengePlayButton), c.play);
        EXPECT_EQ(Shown(Home().challengeAdsButton), c.ads);
        // A picture level is paid for with a video, so its wager is 0 even with 5000 crystals
        // held, and the place of the limit names the video.
        if (c.mode == GameMode::SpecialLevel) {
            EXPECT_EQ(Text(Home().challengeSwipesLimitText), "1 video");
            EXPECT_EQ(Text(Home().challengeRewardText), "500");
            EXPECT_EQ(Text(Home().challengeWagerText), "0");
        } else {
            // The number is asked of the level manager, so a challenge's limit can change without
            // this test changing.
            EXPECT_EQ(Text(Home().challengeSwipesLimitText),
                      std::to_string(LevelManager::NextBonusLimit(engine.world())));
        }
    }
}

TEST_F(HomeFixture, AcceptingStakesTheWagerAndLoadsTheChallengeBehindHome) {
    prefs().SetInt("bonusprogress", 10);
    prefs().SetInt("crystals", 1000);
    Start();
    LevelManager::Instance(engine.world())->nextBonusMode = GameMode::BonusSwipesLimit;
    LevelManager::Of(engine.world()).nextBonusLevelNumber = 2;
    Revisit();
    Tap(Home().challengePlayButton);
    engine.RunFrames(1 + HomeScreen::kObjectiveDelayFrames);
    // 1000 crystals less the wager of 300, the same stake as in the first reward case. The reward
    // of 600 is only promised in the objective and not yet paid.
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 700);
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::BonusSwipesLimit);
    // The scene's number is one above the 2 set before. For picture levels the two agree: 2 opens
    // "Special 2".
    EXPECT_EQ(engine.world().SceneName(), "Bonus Swipe 3");
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
    EXPECT_FALSE(Shown(Home().challengeScreen));
    EXPECT_TRUE(Shown(Home().mainSubScreen));
    EXPECT_EQ(Text(Home().homeScreenLevelText), "CHALLENGE");
    EXPECT_EQ(Text(Home().objectiveText), "Finish in " +
                                              std::to_string(LevelManager::MovesOrTimeLimit(engine.world())) +
                                              " turns to win 600§");
    // The control pressed again finds no challenge to accept.
    LevelManager::StartBonusLevel(engine.world());
    // Still 700: the second start takes no second wager.
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 700);
}

// Continuing from a won challenge must leave its cleared board: home over
// the first unfinished level of the mode played before, which swipes play.
TEST_F(HomeFixture, ContinuingAfterAWonChallengeLoadsTheFirstUnfinishedLevelOfTheModeBefore) {
    prefs().SetInt("bonusprogress", 10);
    prefs().SetInt("crystals", 1000);
    // Leaves level 13 as the Classic level to come back to, which the last checks look for.
    Finished(GameMode::Classic, 12);
    Start();
    LevelManager::Instance(engine.world())->nextBonusMode = GameMode::BonusSwipesLimit;
    LevelManager::Of(engine.world()).nextBonusLevelNumber = 2;
    Revisit();
    Tap(Home().challengePlayButton);
    engine.RunFrames(2);
    ASSERT_EQ(engine.world().SceneName(), "Bonus Swipe 3");
    // Ends the challenge as won without playing its board.
    LevelManager::FinishCurrent(engine.world());
    UICanvas& ui = *UICanvas::Instance(engine.world());
    // Waits for the finish screen's buttons to appear, not for a fixed time; the bound is 1800
    // frames, half a minute at 60 frames a second.
    engine.RunUntil([&] { return Shown(ui.bonusFinishButtonsRoot); }, 60 * 30);
    ASSERT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::BonusFinishScreen);
    engine.RunFrames(1);
    // The button is looked up by its object name, so renaming it in the finish screen breaks this
    // step.
    Tap(Ref<GameObject>(ui.bonusFinishButtonsRoot->FindChild("Continue Button")));
    engine.RunFrames(1 + HomeScreen::kObjectiveDelayFrames);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::Classic);
    EXPECT_EQ(engine.world().SceneName(), "Level 13");
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 13);
    EXPECT_EQ(Text(Home().homeScreenLevelText), "LEVEL 13");
}

TEST_F(HomeFixture, DecliningEmptiesTheGaugeAndShowsTheBody) {
    prefs().SetInt("bonusprogress", 10);
    prefs().SetInt("crystals", 1000);
    Start();
    // No Revisit is needed here: the full gauge was saved before Start, so the panel is up the
    // first time home is shown.
    ASSERT_TRUE(Shown(Home().challengeScreen));
    // Kept from before the tap, to show at the end that declining leaves the same level behind
    // home.
    const std::string scene = engine.world().SceneName();
    Tap(Home().challengeDeclineButton);
    EXPECT_FALSE(Shown(Home().challengeScreen));
    EXPECT_TRUE(Shown(Home().mainSubScreen));
    EXPECT_EQ(LevelManager::BonusProgress(engine.world()), 0);
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 1000) << "nothing staked";
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::Classic);
    EXPECT_EQ(engine.world().SceneName(), scene);
}

TEST_F(HomeFixture, TheModeBeingPlayedIsFramedInThePanel) {
    // Enough Classic levels, past both 10 and 20, for all three mode buttons to be open.
    Finished(GameMode::Classic, 24);
    Start();
    GameObject& mark = *Home().currentModeMark;
    auto centre = [](const GameObject& o) { return o.Get<RectTransform>()->CanvasBounds().Center(); };
    struct Case {
        GameMode mode;
        // Refers to the home screen's own field and not to a copy, so a case is valid only while
        // that screen lives.
        const Ref<GameObject>& button;
    };
    for (const Case& c :
         {Case{GameMode::Classic, Home().classicButton}, Case{GameMode::SwipeLimit, Home().turnLimitButton},
          Case{GameMode::ButtonsAndBoosters, Home().buttonsAndBoostersButton}}) {
        SCOPED_TRACE(LevelManager::ModeName(c.mode));
        UICanvas::Instance(engine.world())->SetGameMode(static_cast<int>(c.mode));
        engine.RunFrames(2);
        ASSERT_TRUE(mark.ActiveInHierarchy());
        // Sharing a centre to within one canvas unit and being wider than the button, as checked
        // next, together mean that the mark surrounds it.
        EXPECT_LT(glm::distance(centre(mark), centre(*c.button)), 1.0f);
        EXPECT_GT(mark.Get<RectTransform>()->CanvasBounds().width,
                  c.button->Get<RectTransform>()->CanvasBounds().width)
            << "a frame around the button";
    }
}

// Taps the panel's real buttons instead of calling SetGameMode, and the 12 Classic levels are what
// opens the turn limit one.
TEST_F(HomeFixture, ModeButtonsLoadTheModesFirstUnfinishedLevel) {
    Finished(GameMode::Classic, 12);
    Finished(GameMode::SwipeLimit, 3);
    Start();
    Tap(Home().turnLimitButton);
    engine.RunFrames(1);
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::SwipeLimit);
    // Three levels are finished in this mode, so the fourth is next. Going back to Classic below
    // finds its own count again: 12 finished, level 13.
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 4);
    EXPECT_EQ(engine.world().SceneName(), "Swipe Level 4");
    Tap(Home().classicButton);
    engine.RunFrames(1);
    EXPECT_EQ(engine.world().SceneName(), "Level 13");
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
}

} // namespace

namespace {

TEST_F(HomeFixture, TheBackKeyLeavesTheLevelSelectAndTheStoreForHomeAndALevelForHome) {
    Start();
    using S = UICanvas::UIState;
    UICanvas& ui = *UICanvas::Instance(engine.world());
    struct Case {
        // The screen the key is pressed on, the state set just before that screen, and the state
        // expected afterwards.
        S from, before, after;
    };
    const Case cases[] = {
        {S::LevelSelect, S::Home, S::Home},
        // The store's back reloads the mode's level behind home, whatever was before it.
        {S::StoreScreen, S::Home, S::Home},
        {S::StoreScreen, S::LevelFinished, S::Home},
        // In a level, back is home, where the level waits for the next swipe.
        {S::Ingame, S::LevelFinished, S::Home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UICanvas::StateName(c.from));
        // Set first so that it is the previous state when the tested screen opens. The rows with
        // LevelFinished tell a fixed way home from a mere return to the state before.
        ui.SetState(c.before);
        ui.SetState(c.from);
        // Gives the screen a second, at 60 frames a second, to settle before the key is pressed;
        // the wait after the press does the same for the way back.
        engine.RunFrames(60);
        EXPECT_TRUE(BackButton::Press(engine.world()));
        engine.RunFrames(60);
        EXPECT_EQ(UICanvas::CurrentState(engine.world()), c.after);
    }
}

} // namespace

namespace {

TEST_F(HomeFixture, APictureChallengeOpensOnceItsAdvertHasBeenWatched) {
    prefs().SetInt("bonusprogress", 10);
    prefs().SetInt("crystals", 300);
    Start();
    LevelManager::Instance(engine.world())->nextBonusMode = GameMode::SpecialLevel;
    LevelManager::Of(engine.world()).nextBonusLevelNumber = 2;
    Revisit();
    Tap(Home().challengeAdsButton);
    // Asserted, not just expected, because watching to the end below makes sense only with the
    // rewarded video on screen.
    ASSERT_EQ(LocalAdNetwork::Of(engine.world()).CurrentlyShowing(), LocalAdNetwork::Showing::Rewarded);
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::Classic)
        << "nothing opens before the advert has played";
    LocalAdNetwork::Of(engine.world()).WatchToEnd();
    // The level is looked for a couple of frames after the video has ended, not within the same
    // call.
    engine.RunFrames(2);
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::SpecialLevel);
    EXPECT_EQ(engine.world().SceneName(), "Special 2");
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 300) << "a picture challenge stakes nothing";
    EXPECT_EQ(Text(Home().homeScreenLevelText), "PICTURE LEVEL");
}

} // namespace

// The screens of the levels played once, on the game's own first scene: the
// home screen offers the daily once it is made, the level select plays the
// code on the clipboard (or says why not), and the finish of either offers
// "Share", which puts the result on the clipboard.
#include "HomeFixture.h"

#include "board/Board.h"
#include "board/LevelCode.h"
#include "levelgen/DailyLevel.h"
#include "levels/OneOffLevel.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/NoticeBanner.h"
#include "platform/window/Display.h"
#include "presentation/SettingsButton.h"
#include "screens/LevelSelectScreen.h"
#include "screens/SolutionWatch.h"
#include "screens/UICanvas.h"
#include "skins/SkinManager.h"

#include <string>

namespace {

using UIState = UICanvas::UIState;

// One brick beside the hole in the south-west corner: one swipe left wins.
const char* const kOneSwipe = R"({"scene": "Daily 2027-01-04", "size": [5, 5],
  "floor": [".....", ".....", ".....", ".#...", "O...."],
  "bricks": [".....", ".....", ".....", ".....", ".B..."], "optimum": 1, "solution": "L"})";

class OneOffScreensTest : public HomeFixture {
  protected:
    World& world() { return engine.world(); }
    UIState State() { return UICanvas::CurrentState(world()); }

    void OfferDaily() {
        OneOffLevel::ExpectDaily(world(), "2027-01-04", [] {
            return std::optional<std::optional<std::string>>(std::string(kOneSwipe));
        });
    }
    // Swipes once and runs on until the finish screen has been shown.
    void WinWithOneSwipe(Vec2 direction) {
        engine.RunFrames(30);
        Swipe(direction);
        for (int i = 0; i < 600 && State() != UIState::LevelFinished; ++i)
            engine.RunFrames(1);
        ASSERT_EQ(State(), UIState::LevelFinished);
    }
    GameObject* ShareButton() { return UICanvas::Instance(world())->shareButton.get(); }
};

} // namespace

TEST_F(OneOffScreensTest, HomeOffersTheDailyOnlyOnceItIsMadeAndItsButtonPlaysIt) {
    Start();
    engine.RunFrames(2);
    EXPECT_FALSE(Shown(Home().dailyButton)) << "nothing is being made";
    OfferDaily();
    engine.RunFrames(2);
    ASSERT_TRUE(Shown(Home().dailyButton));
    EXPECT_EQ(Text(Home().dailyStreakText), "2027-01-04");
    Press(*Home().dailyButton);
    engine.RunFrames(HomeScreen::kObjectiveDelayFrames + 2);
    EXPECT_EQ(LevelManager::CurrentGameMode(world()), GameMode::Daily);
    EXPECT_EQ(Text(Home().homeScreenLevelText), "DAILY");
    EXPECT_EQ(Text(Home().objectiveText), "Solve it in 1 moves");
}

TEST_F(OneOffScreensTest, TheDailysFinishSharesItsResultAndCountsTheDay) {
    Start();
    OfferDaily();
    engine.RunFrames(2);
    Tap(Home().dailyButton);
    WinWithOneSwipe(Vec2(-1, 0));
    ASSERT_NE(ShareButton(), nullptr);
    EXPECT_TRUE(ShareButton()->ActiveInHierarchy());
    Display::SetClipboardText("");
    Press(*ShareButton());
    engine.RunFrames(2);
    EXPECT_EQ(Display::ClipboardText(), "Kerf daily 2027-01-04\n1 move (best 1)\n\u2190");
    EXPECT_EQ(NoticeBanner::Showing(world()), "Copied: paste it anywhere");
    EXPECT_EQ(OneOffLevel::Streak(Prefs::Of(world()), DailyLevel::DayNumber({2027, 1, 4})), 1);
}

// After the daily the share button was shown; the next Classic finish hides it again.
TEST_F(OneOffScreensTest, AClassicFinishOffersNoShare) {
    Start();
    OfferDaily();
    engine.RunFrames(2);
    Tap(Home().dailyButton);
    WinWithOneSwipe(Vec2(-1, 0));
    ASSERT_TRUE(ShareButton()->ActiveInHierarchy());
    UICanvas::Instance(world())->SetState(UIState::Home);
    LevelManager::SetGameMode(world(), GameMode::Classic, true);
    engine.RunFrames(2);
    WinWithOneSwipe(Vec2(1, 0)); // the first Classic level is one swipe right
    EXPECT_EQ(LevelManager::CurrentGameMode(world()), GameMode::Classic);
    EXPECT_FALSE(ShareButton()->ActiveInHierarchy());
    Display::SetClipboardText("kept");
    UICanvas::Instance(world())->ShareResult();
    EXPECT_EQ(Display::ClipboardText(), "kept") << "nothing to share";
}

TEST_F(OneOffScreensTest, PlayACodeTakesTheClipboardsCodeOrSaysWhyNot) {
    Start();
    UICanvas::Instance(world())->SetState(UIState::LevelSelect);
    engine.RunFrames(1);
    ContentErrors errors;
    const auto level = LevelFile::Parse(kOneSwipe, "code", errors);
    ASSERT_TRUE(level);
    std::string reason;
    const std::string code = *LevelCode::Encode(*level, reason);
    struct Case {
        std::string pasted;
        const char* says;
    };
    for (const Case& c : {Case{"", "The clipboard holds no level code: copy one first"},
                          Case{"Level 12", "That is no level code: it has a character codes never use"},
                          Case{code.substr(0, code.size() - 1) + (code.back() == 'A' ? "B" : "A"),
                               "That code is damaged: a character was mistyped or lost"}}) {
        SCOPED_TRACE(c.pasted);
        Display::SetClipboardText(c.pasted);
        Press(*LevelSelectScreen::Instance(world())->playCodeButton);
        engine.RunFrames(1);
        EXPECT_EQ(NoticeBanner::Showing(world()), c.says);
        EXPECT_EQ(State(), UIState::LevelSelect) << "the level select stays";
    }
    Display::SetClipboardText(code);
    Press(*LevelSelectScreen::Instance(world())->playCodeButton);
    engine.RunFrames(1);
    EXPECT_EQ(State(), UIState::Home);
    EXPECT_EQ(LevelManager::CurrentGameMode(world()), GameMode::Code);
}

// Watch plays a Classic level's solutions: after a daily or a code level its
// finish screen has no level of the packs to show, and must not offer the
// Classic level the player will come back to.
TEST_F(OneOffScreensTest, AOneOffFinishOffersNoWatch) {
    Finished(GameMode::Classic, 11);
    Start();
    OfferDaily();
    engine.RunFrames(2);
    Tap(Home().dailyButton);
    WinWithOneSwipe(Vec2(-1, 0));
    engine.RunFrames(2);
    const SolutionWatch* watch = SolutionWatch::Find(world());
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(watch->finishButton.get(), nullptr);
    EXPECT_FALSE(watch->finishButton->gameObject().ActiveInHierarchy())
        << "the daily's finish offers level 12";
}

// A code level can be made to be won by one swipe and replayed at will: if
// its finish filled the free-skin gauge, skins would be free for the asking.
TEST_F(OneOffScreensTest, AOneOffFinishLeavesTheFreeSkinGaugeAsItStands) {
    Start();
    const float before = SkinManager::FreeSkinProgress(world());
    ContentErrors errors;
    const auto level = LevelFile::Parse(kOneSwipe, "code", errors);
    ASSERT_TRUE(level);
    std::string reason;
    LevelCode::Refusal refusal;
    ASSERT_TRUE(OneOffLevel::PlayCode(world(), *LevelCode::Encode(*level, reason), refusal));
    engine.RunFrames(HomeScreen::kObjectiveDelayFrames + 2);
    WinWithOneSwipe(Vec2(-1, 0));
    engine.RunFrames(6 * 60); // longer than the gauge takes to fill
    EXPECT_FLOAT_EQ(SkinManager::FreeSkinProgress(world()), before);
    EXPECT_FLOAT_EQ(Prefs::Of(world()).GetFloat("freeskinprogress", before), before);
}

// The settings row opens across the top of home, over the daily's button:
// the button makes way while the row is open and is back once it closes.
TEST_F(OneOffScreensTest, TheDailysButtonMakesWayForTheOpenSettingsRow) {
    Start();
    OfferDaily();
    engine.RunFrames(2);
    ASSERT_TRUE(Shown(Home().dailyButton));
    SettingsButton& settings = *UICanvas::Instance(world())->settingsButton;
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        Press(settings.gameObject());
        engine.RunFrames(30);
        ASSERT_EQ(settings.state, open);
        EXPECT_EQ(Shown(Home().dailyButton), !open);
    }
}

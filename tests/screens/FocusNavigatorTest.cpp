// Playing with the keyboard or a gamepad alone, headless on the game's own
// first scene: keys go in as the window reports them, and what the player
// would see (the screen, the focused control) is read back.
#include "HomeFixture.h"

#include "board/Board.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/BackButton.h"
#include "screens/FocusNavigator.h"
#include "screens/KeyBindings.h"
#include "screens/UICanvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

namespace {

using S = UICanvas::UIState;

// The names a keyboard and a gamepad give the same moves, and their back key
// (Esc, B: the window turns both into the back press).
struct Device {
    const char* what;
    const char *up, *right, *down, *left, *press, *next;
};
constexpr Device kKeyboard{"keyboard", "Up", "Right", "Down", "Left", "Return", "Tab"};
constexpr Device kGamepad{"gamepad", "Pad Up", "Pad Right", "Pad Down", "Pad Left", "Pad A", "Pad RB"};

class FocusNavigatorTest : public HomeFixture {
  protected:
    void Key(const std::string& name, bool shift = false) {
        engine.input().PressKey({name, shift});
        engine.RunFrames(3);
    }
    void Back() {
        BackButton::Press(engine.world());
        engine.RunFrames(3);
    }
    const char* Move(const Device& d, char swipe) const {
        return swipe == 'U' ? d.up : swipe == 'R' ? d.right : swipe == 'D' ? d.down : d.left;
    }
    S State() { return UICanvas::CurrentState(engine.world()); }
    FocusNavigator& Focus() { return *FocusNavigator::Instance(engine.world()); }
    std::string Focused() {
        const Button* b = Focus().Focused();
        return b ? b->gameObject().name : "";
    }
    std::string Reachable() {
        std::string out;
        for (Button* b : FocusNavigator::InReadingOrder(engine.world()))
            out += b->gameObject().name + ";";
        return out;
    }
    bool RingShown() { return Focus().ring && Focus().ring->gameObject().ActiveInHierarchy(); }
    // Runs frames until `done` (asked once per frame; it may act) says so.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine.RunFrames(1);
        }
        return false;
    }
    // Steps the focus with `next` until it is on the control of that name.
    bool StepTo(const Device& d, const std::string& name) {
        for (int i = 0; i < 30 && Focused() != name; ++i)
            Key(d.next);
        return Focused() == name;
    }
    // The first Classic level's recorded solution, as moves of the device.
    void PlayFirstLevel(const Device& d) {
        std::ifstream in(std::string(KERF_CONTENT_DIR) + "/levels/Classic/001.json");
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false, true);
        ASSERT_TRUE(level.is_object() && level.contains("solution"));
        for (char c : level["solution"].get<std::string>()) {
            Key(Move(d, c));
            ASSERT_TRUE(RunUntil([&] { return engine.world().System<Board>().MovingBricksCount() == 0; }));
        }
    }
    // Home, a level played, its finish, the store and back home, with one device alone.
    void GoRound(const Device& d) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(State(), S::Home);
        EXPECT_FALSE(RingShown()) << "no focus is shown before a key asks for it";
        ASSERT_NO_FATAL_FAILURE(PlayFirstLevel(d));
        ASSERT_TRUE(RunUntil([&] { return State() == S::LevelFinished; })) << UICanvas::StateName(State());
        // Any key on the finish screen shows the focus first.
        Key(d.down);
        EXPECT_TRUE(RingShown());
        EXPECT_FALSE(Focused().empty());
        // The next button takes a moment to unlock; until then the focus passes it by.
        ASSERT_TRUE(RunUntil([&] {
            Key(d.next);
            return Focused() == "Next Button";
        })) << Focused()
            << " " << UICanvas::StateName(State()) << " " << Reachable();
        Key(d.press);
        ASSERT_TRUE(RunUntil([&] { return State() == S::Home; })) << UICanvas::StateName(State());
        EXPECT_FALSE(RingShown()) << "back over the board, the moves are the board's again";
        Key(d.next);
        ASSERT_TRUE(StepTo(d, "Store Button"));
        Key(d.press);
        ASSERT_TRUE(RunUntil([&] { return State() == S::StoreScreen; })) << UICanvas::StateName(State());
        EXPECT_FALSE(Focused().empty()) << "the focus follows onto the store";
        Back();
        EXPECT_TRUE(RunUntil([&] { return State() == S::Home; })) << UICanvas::StateName(State());
    }
};

TEST_F(FocusNavigatorTest, TheKeyboardAloneGoesFromHomeThroughALevelToTheStoreAndBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    GoRound(kKeyboard);
}

TEST_F(FocusNavigatorTest, TheGamepadAloneGoesFromHomeThroughALevelToTheStoreAndBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    GoRound(kGamepad);
}

// The moves follow the home screen's layout: across its top row, down
// through the modes to the bottom buttons, and across them.
TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestControlThatWayOnHome) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Key("Tab");
    ASSERT_EQ(Focused(), "Settings") << "reading order starts at the top left";
    struct Step {
        const char* key;
        const char* lands;
    } const steps[] = {
        {"Right", "Shop Button"},   {"Right", "Shop Button"},  {"Left", "Settings"},
        {"Down", "Classic Button"}, {"Down", "Levels Button"}, {"Right", "Store Button"},
        {"Up", "Shop Button"},      {"Down", "Store Button"},  {"Left", "Levels Button"},
        {"Down", "Levels Button"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.lands) << "after " << s.key;
    }
    Key("Tab", true);
    EXPECT_EQ(Focused(), "Classic Button") << "Shift+Tab steps back in reading order";
}

// Over the board the arrows swipe until Tab brings the focus out; then they
// move it, and the back key puts it away before it would ask to quit.
TEST_F(FocusNavigatorTest, OverTheBoardArrowsSwipeUntilTheFocusIsBroughtOutAndBackPutsItAway) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Board& board = engine.world().System<Board>();
    Key("Tab");
    ASSERT_FALSE(Focused().empty());
    Key("Right");
    engine.RunFrames(30);
    EXPECT_EQ(board.MovesCount(), 0) << "a shown focus takes the arrows";
    Back();
    EXPECT_TRUE(Focused().empty());
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(State(), S::Home) << "putting the focus away asked nothing more";
    Key("Right");
    EXPECT_TRUE(RunUntil([&] { return board.MovesCount() == 1; })) << "the arrows swipe again";
}

// A tap puts the focus away: the frame is for playing without a hand.
TEST_F(FocusNavigatorTest, ATapPutsTheFocusAway) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Key("Tab");
    ASSERT_TRUE(RingShown());
    const GameObject* levels = nullptr;
    for (Button* b : engine.world().FindAll<Button>())
        if (b->gameObject().name == "Levels Button") levels = &b->gameObject();
    ASSERT_NE(levels, nullptr);
    Press(*levels);
    EXPECT_EQ(State(), S::LevelSelect);
    EXPECT_FALSE(RingShown());
}

} // namespace

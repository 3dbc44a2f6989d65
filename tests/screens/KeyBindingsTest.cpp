// The keys a player chose for the moves and the press: what each key does,
// how a new choice is kept, and what a damaged saved value turns into.
#include "screens/KeyBindings.h"
#include "../support/FreshEngine.h"
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Action = KeyBindings::Action;

class KeyBindingsTest : public ::testing::Test {
  protected:
    KeyBindings& Bindings() { return KeyBindings::Of(fresh.engine().world()); }
    // The bindings as a game started now would read them from the save.
    KeyBindings& Reloaded() {
        fresh.Restart();
        return Bindings();
    }
    int CopiesSetAside() {
        int n = 0;
        for (const Prefs::Entry& e : fresh.prefs().Dump())
            if (e.key.rfind(std::string(KeyBindings::kKey) + ".corrupt", 0) == 0) ++n;
        return n;
    }
    FreshEngine fresh{EngineOptions{}};
};

TEST_F(KeyBindingsTest, TheFixedKeysThePadAndTheDefaultsEachDoTheirAction) {
    struct Case {
        const char* key;
        bool shift;
        std::optional<Action> does;
    } const cases[] = {
        {"Up", false, Action::Up},        {"W", false, Action::Up},
        {"Pad Up", false, Action::Up},    {"D", false, Action::Right},
        {"S", false, Action::Down},       {"A", false, Action::Left},
        {"Return", false, Action::Press}, {"Space", false, Action::Press},
        {"Pad A", false, Action::Press},  {"Tab", false, Action::Next},
        {"Tab", true, Action::Previous},  {"Pad LB", false, Action::Previous},
        {"Q", false, std::nullopt},       {"Escape", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bindings().ActionOf({c.key, c.shift}), c.does) << c.key << (c.shift ? " with shift" : "");
}

TEST_F(KeyBindingsTest, AChosenKeyIsKeptTakesOverFromItsHolderAndTheFixedOnesAreRefused) {
    ASSERT_TRUE(Bindings().Bind(Action::Up, "Q"));
    EXPECT_EQ(Bindings().ActionOf({"Q"}), Action::Up);
    EXPECT_EQ(Bindings().ActionOf({"W"}), std::nullopt) << "the old key lets go";
    // Left's key goes to up, and up's old key to left: no two actions share a key.
    ASSERT_TRUE(Bindings().Bind(Action::Up, "A"));
    EXPECT_EQ(Bindings().KeyFor(Action::Left), "Q");
    for (const char* fixed : {"Return", "Tab", "Down", "Pad B", "Backspace", ""})
        EXPECT_FALSE(Bindings().Bind(Action::Press, fixed)) << fixed;
    EXPECT_EQ(Bindings().KeyFor(Action::Press), "Space");

    KeyBindings& again = Reloaded();
    EXPECT_EQ(again.KeyFor(Action::Up), "A");
    EXPECT_EQ(again.KeyFor(Action::Left), "Q");
    EXPECT_EQ(again.ActionOf({"Up"}), Action::Up) << "the arrows still work whatever was chosen";
    EXPECT_EQ(CopiesSetAside(), 0);
}

// A saved value the game cannot use is set aside once (kept for a look) and
// the defaults play; the moves never end up without a key, or two on one.
TEST_F(KeyBindingsTest, ADamagedSavedValueIsSetAsideOnceAndTheDefaultsPlay) {
    const char* damaged[] = {
        "not json",
        R"(["W", "D", "S", "A", "Space"])",
        R"({"up": 5})",
        R"({"up": ""})",
        R"({"up": "Return"})",
        R"({"up": "A"})", // left keeps its default A: two actions on one key
        R"({"press": "0123456789012345678901234567890123456789"})",
    };
    for (const char* value : damaged) {
        SCOPED_TRACE(value);
        fresh.prefs().DeleteAll();
        fresh.prefs().SetString(KeyBindings::kKey, value);
        KeyBindings& read = Reloaded();
        EXPECT_EQ(read.KeyFor(Action::Up), "W");
        EXPECT_EQ(read.KeyFor(Action::Left), "A");
        EXPECT_EQ(read.KeyFor(Action::Press), "Space");
        EXPECT_EQ(CopiesSetAside(), 1);
        Reloaded();
        EXPECT_EQ(CopiesSetAside(), 1) << "set aside once, not at every start";
    }
    // A value that names only some actions is sound: the rest keep their defaults.
    fresh.prefs().DeleteAll();
    fresh.prefs().SetString(KeyBindings::kKey, R"({"press": "E"})");
    EXPECT_EQ(Reloaded().KeyFor(Action::Press), "E");
    EXPECT_EQ(Bindings().KeyFor(Action::Up), "W");
    EXPECT_EQ(CopiesSetAside(), 0);
}

} // namespace

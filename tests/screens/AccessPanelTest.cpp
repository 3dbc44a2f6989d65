// The settings panel's access rows, played as a player would on the game's
// own first scene: each row says its setting and moves it on when pressed,
// a key row waits for the next key, and what was chosen is saved.
#include "HomeFixture.h"

#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextScale.h"
#include "presentation/AccessSettings.h"
#include "presentation/SettingsButton.h"
#include "screens/BackButton.h"
#include "screens/KeyBindings.h"
#include "screens/KeyRemapButton.h"
#include "screens/UICanvas.h"

#include <gtest/gtest.h>

namespace {

class AccessPanelTest : public HomeFixture {
  protected:
    // The object of that name in the settings panel (the gear itself included), shown or not.
    Ref<GameObject> Named(const std::string& name) {
        GameObject& gear = UICanvas::Instance(engine.world())->settingsButton->gameObject();
        return Ref<GameObject>(Find(gear, name));
    }
    static GameObject* Find(GameObject& o, const std::string& name) {
        if (o.name == name) return &o;
        for (GameObject* c : o.Children())
            if (GameObject* found = Find(*c, name)) return found;
        return nullptr;
    }
    std::string RowText(const std::string& row) {
        const Ref<GameObject> o = Named(row);
        const Label* label = o ? o->GetInChildren<Label>() : nullptr;
        return label ? label->text : "<no row " + row + ">";
    }
    void OpenPanel() {
        Tap(Named("Settings"));
        // Right after start-up, while the panel's first close still fades: it must not hide the row opened
        // now.
        engine.RunFrames(20);
        Tap(Named("Access"));
        ASSERT_TRUE(Shown(Named("Access Settings")));
    }
};

TEST_F(AccessPanelTest, EachRowSaysItsSettingAndMovesItOn) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    EXPECT_EQ(RowText("Marks Setting"), "Marks beside colours: On");
    EXPECT_EQ(RowText("Motion Setting"), "Less motion: Off");
    EXPECT_EQ(RowText("Text Size Setting"), "Text size: 100%");

    Press(*Named("Marks Setting"));
    Press(*Named("Motion Setting"));
    EXPECT_EQ(RowText("Marks Setting"), "Marks beside colours: Off");
    EXPECT_EQ(RowText("Motion Setting"), "Less motion: On");
    EXPECT_EQ(fresh.prefs().GetInt(AccessSettings::kMarksKey), 0);
    EXPECT_EQ(fresh.prefs().GetInt(AccessSettings::kReducedMotionKey), 1);

    for (int expected : {125, 150, 100}) {
        Press(*Named("Text Size Setting"));
        EXPECT_EQ(RowText("Text Size Setting"), "Text size: " + std::to_string(expected) + "%");
        EXPECT_FLOAT_EQ(engine.world().System<TextScale>().factor, expected / 100.0f);
    }
}

TEST_F(AccessPanelTest, AKeyRowTakesTheNextKeyAndTheBackKeyEndsItsWaitBeforeClosingAnything) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    EXPECT_EQ(RowText("Up Key"), "Up key: W");
    Press(*Named("Up Key"));
    EXPECT_EQ(RowText("Up Key"), "Press the new key (Esc keeps the old)");
    engine.input().PressKey({"Q"});
    engine.RunFrames(2);
    EXPECT_EQ(RowText("Up Key"), "Up key: Q");
    EXPECT_EQ(KeyBindings::Of(engine.world()).ActionOf({"Q"}), KeyBindings::Action::Up);
    EXPECT_NE(fresh.prefs().GetString(KeyBindings::kKey).find("\"up\":\"Q\""), std::string::npos)
        << fresh.prefs().GetString(KeyBindings::kKey);

    // Left's key taken for right: left gets right's old one.
    Press(*Named("Right Key"));
    engine.input().PressKey({"A"});
    engine.RunFrames(2);
    EXPECT_EQ(RowText("Right Key"), "Right key: A");
    EXPECT_EQ(RowText("Left Key"), "Left key: D");

    // A key that always works ends the wait and changes nothing.
    Press(*Named("Press Key"));
    engine.input().PressKey({"Return"});
    engine.RunFrames(2);
    EXPECT_EQ(RowText("Press Key"), "Press key: Space");

    Press(*Named("Down Key"));
    BackButton::Press(engine.world());
    engine.RunFrames(3);
    EXPECT_EQ(RowText("Down Key"), "Down key: S") << "Esc keeps the old key";
    EXPECT_TRUE(Shown(Named("Access Settings"))) << "and closes nothing while a row waits";
    BackButton::Press(engine.world());
    engine.RunFrames(30);
    EXPECT_FALSE(Shown(Named("Access Settings"))) << "the next Esc closes the settings";
}

TEST_F(AccessPanelTest, AStoredTextSizeTheGameDoesNotOfferReadsAsTheDesignedSize) {
    fresh.prefs().SetInt(AccessSettings::kTextSizeKey, 130);
    EXPECT_EQ(AccessSettings::Of(engine.world()).TextSize(), 100);
    EXPECT_FLOAT_EQ(engine.world().System<TextScale>().factor, 1.0f);
    fresh.prefs().SetInt(AccessSettings::kTextSizeKey, 150);
    NewGame();
    EXPECT_FLOAT_EQ(engine.world().System<TextScale>().factor, 1.5f)
        << "a new world's labels start at the stored size";
}

} // namespace

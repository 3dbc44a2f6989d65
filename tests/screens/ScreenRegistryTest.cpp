// A screen is its class, its template and one registration line: the
// canvas finds it by the name content gives it, shows it alone and runs what
// entering it does, as it does for the design's own states.
#include "screens/ScreenRegistry.h"
#include "app/GameSetup.h"
#include "board/LevelSceneBuilder.h"
#include "platform/core/EnumNames.h"
#include "platform/engine/Engine.h"
#include "screens/UICanvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using UIState = UICanvas::UIState;

// How often the test's own screen was entered, per world.
struct Entered : WorldSystem {
    int count = 0;
};

constexpr UIState kSheet = UIState{static_cast<int>(UIState::LevelSelect) + 1};

// The shipped first scene with one more screen under the canvas, listed by its name.
nlohmann::json MainWithASheet() {
    std::ifstream in(std::string(KERF_CONTENT_DIR) + "/scenes/Main.json");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json scene = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    for (nlohmann::json& object : scene["objects"]) {
        if (object.value("name", "") != "UI Canvas") continue;
        object["children"].push_back({{"id", "sheet"}, {"name", "Sheet"}, {"active", false}});
        for (nlohmann::json& b : object["behaviours"])
            if (b["type"] == "UICanvas")
                b["fields"]["screens"].push_back({{"state", "Sheet"}, {"root", {{"ref", "sheet"}}}});
    }
    return scene;
}

} // namespace

TEST(ScreenRegistry, TheDesignsStatesAreRegisteredUnderTheirNumbersAndNames) {
    RegisterGameBehaviours();
    for (std::size_t i = 0; i < kEnumNames<UIState>.size(); ++i) {
        const auto state = static_cast<UIState>(kEnumFirst<UIState> + static_cast<int>(i));
        SCOPED_TRACE(kEnumNames<UIState>[i]);
        if (state == UIState::LastState) {
            EXPECT_EQ(ScreenRegistry::Find(state), nullptr) << "the way back is not a screen";
            continue;
        }
        const ScreenRegistry::Screen* screen = ScreenRegistry::Find(state);
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->name, kEnumNames<UIState>[i]);
        EXPECT_STREQ(UICanvas::StateName(state), kEnumNames<UIState>[i]);
    }
}

TEST(ScreenRegistry, ANewScreenIsShownByTheNameContentGivesItAndRunsItsEntryAction) {
    RegisterGameBehaviours();
    ScreenRegistry::Add(kSheet, "Sheet", [](UICanvas& c) { ++c.world().System<Entered>().count; });
    Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 3}};
    LevelSceneBuilder::AddLevelScenes(engine.content());
    engine.content().AddScene("Main With A Sheet", MainWithASheet());
    const ContentErrors errors = engine.world().LoadSceneNow("Main With A Sheet");
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    engine.RunUntil([&] { return UICanvas::StartedUp(engine.world()); }, 600);
    UICanvas* ui = UICanvas::Instance(engine.world());
    ASSERT_NE(ui, nullptr);
    GameObject* sheet = ui->ScreenOf(kSheet);
    ASSERT_NE(sheet, nullptr) << "content named the screen";
    EXPECT_FALSE(sheet->ActiveSelf());

    ui->SetState(kSheet);
    EXPECT_TRUE(sheet->ActiveSelf());
    EXPECT_FALSE(ui->ScreenOf(UIState::Home)->ActiveSelf()) << "one screen up at a time";
    EXPECT_EQ(engine.world().System<Entered>().count, 1);
    EXPECT_STREQ(UICanvas::StateName(UICanvas::CurrentState(engine.world())), "Sheet");

    ui->SetState(UIState::LastState); // back to where it was opened from
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UIState::Home);
    EXPECT_FALSE(sheet->ActiveSelf());
    EXPECT_EQ(engine.world().System<Entered>().count, 1);
    engine.world().Clear();
}

// Marks beside colours (and less motion) on a tiny level with a brick group, its button, a key
// and a door, built from the real templates: each group brick and each door
// carries its mark while the setting is on, at once and after a change.
#include "presentation/ColourMark.h"
#include "app/GameSetup.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/WorldSaves.h"
#include "presentation/AccessSettings.h"
#include "presentation/AnimatedWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class ColourMarkTest : public ::testing::Test {
  protected:
    ColourMarkTest() { RegisterGameBehaviours(); }
    // The level played in a new world on the test's save.
    void Load(bool animateAppearance = false) {
        engine_.emplace(EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1});
        WorldSaves::Of(engine_->world()).Use(prefs, "");
        ContentErrors errors;
        std::ifstream in(std::string(KERF_TEST_DATA) + "/marks.json");
        nlohmann::json doc = nlohmann::json::parse(in);
        doc["animateAppearance"] = animateAppearance;
        const auto level = LevelFile::FromJson(doc, "marks.json", errors);
        ASSERT_TRUE(level) << ToString(errors);
        engine_->content().AddScene(level->SceneName(), LevelSceneBuilder::BuildScene(*level));
        const ContentErrors loadErrors = engine_->world().LoadSceneNow(level->SceneName());
        ASSERT_TRUE(loadErrors.empty()) << ToString(loadErrors);
        engine_->RunFrames(2);
    }
    // Which pieces carry a mark, and how many of those show it.
    struct Count {
        int groupBricks = 0, doors = 0, shown = 0;
    };
    Count Marks() {
        Count c;
        for (ColourMark* m : engine_->world().FindAll<ColourMark>()) {
            const std::string& name = m->gameObject().name;
            c.groupBricks += name.rfind("Group Brick", 0) == 0;
            c.doors += name.rfind("Door", 0) == 0;
            c.shown += m->mark && m->mark->ActiveSelf();
        }
        return c;
    }
    std::shared_ptr<Prefs> prefs = std::make_shared<Prefs>();
    std::optional<Engine> engine_;
};

TEST_F(ColourMarkTest, GroupBricksAndDoorsShowTheirMarksWhileTheSettingIsOn) {
    ASSERT_NO_FATAL_FAILURE(Load());
    Count c = Marks();
    EXPECT_EQ(c.groupBricks, 2);
    EXPECT_EQ(c.doors, 1);
    EXPECT_EQ(c.shown, 3) << "on unless turned off";

    AccessSettings::Of(engine_->world()).SetMarks(false);
    EXPECT_EQ(Marks().shown, 0) << "turned off in the settings, they go at once";
    AccessSettings::Of(engine_->world()).SetMarks(true);
    EXPECT_EQ(Marks().shown, 3);

    AccessSettings::Of(engine_->world()).SetMarks(false);
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(Marks().shown, 0) << "the stored setting holds for the next level";
}

// With less motion a level that opens with its walls rising has them standing from the first frame.
TEST_F(ColourMarkTest, WithLessMotionTheWallsStandFromTheStart) {
    for (const bool less : {false, true}) {
        SCOPED_TRACE(less ? "less motion" : "full motion");
        prefs->SetInt(AccessSettings::kReducedMotionKey, less ? 1 : 0);
        ASSERT_NO_FATAL_FAILURE(Load(true));
        const std::vector<AnimatedWall*> walls = AnimatedWall::AllWalls(engine_->world());
        ASSERT_FALSE(walls.empty());
        std::vector<float> early;
        for (AnimatedWall* w : walls)
            early.push_back(w->gameObject().Position().y);
        engine_->RunFrames(180);
        int moved = 0;
        for (std::size_t i = 0; i < walls.size(); ++i)
            moved += std::abs(walls[i]->gameObject().Position().y - early[i]) > 1e-4f;
        if (less) {
            EXPECT_EQ(moved, 0) << "nothing rose";
        } else {
            EXPECT_EQ(moved, static_cast<int>(walls.size())) << "every wall rose";
        }
    }
}

} // namespace

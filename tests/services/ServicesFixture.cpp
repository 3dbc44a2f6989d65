/*
 * Gives the service tests a small world of their own, built from JSON in place of the game's
 * scenes. The constructor registers the behaviours and the empty level scenes; Start then loads a
 * first scene whose level manager names those levels, and it has to run before a test uses the
 * services.
 */
#include "ServicesFixture.h"

#include "app/GameSetup.h"
#include "board/Brick.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/services/AppEventLog.h"
#include "platform/services/ProgressEventLog.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"

namespace {
// The order of the objects matters: Start finds the ads component by its place, fourth in the
// list.
nlohmann::json FirstScene() {
    return nlohmann::json::parse(R"({ "objects": [
      { "name": "Level Manager", "behaviours": [ { "type": "LevelManager", "fields": {
          "classicLevelScenes": ["Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6", "Level 7", "Level 8"],
          "classicLevelsGoals": [
            {"level": "Level 1", "swipes": 3}, {"level": "Level 2", "swipes": 3},
            {"level": "Level 3", "swipes": 3}, {"level": "Level 4", "swipes": 3},
            {"level": "Level 5", "swipes": 3}, {"level": "Level 6", "swipes": 3},
            {"level": "Level 7", "swipes": 3}, {"level": "Level 8", "swipes": 3}
          ] } } ] },
      { "name": "Money Manager", "behaviours": [ { "type": "MoneyManager" } ] },
      { "name": "Analytics", "behaviours": [ { "type": "FBEvents" } ] },
      { "name": "Timed Ads", "behaviours": [ { "type": "TimedAds", "fields": {
          "applicationKey": "0a1b2c3d", "rewardButton": { "ref": "reward" },
          "bannerBackPlate": { "ref": "plate" } } } ],
        "children": [
          { "id": "reward", "name": "Reward Button" },
          { "id": "plate", "name": "Banner Plate", "behaviours": [ { "type": "RectTransform" } ] } ] }
    ] })");
}
} // namespace

ServicesFixture::ServicesFixture() {
    RegisterGameBehaviours();
    // The names must match those in classicLevelScenes above, "Level 1" to "Level 8".
    for (int level = 1; level <= 8; ++level)
        engine.content().AddScene("Level " + std::to_string(level),
                                  nlohmann::json{{"objects", nlohmann::json::array()}});
}

ServicesFixture::~ServicesFixture() {
    engine.world().Clear();
}

// A test may pass a function to change the ads fields. It works on the JSON before the scene is
// added, so the component loads with the changed values.
void ServicesFixture::Start(const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json scene = FirstScene();
    if (edit) edit(scene["objects"][3]["behaviours"][0]["fields"]);
    engine.content().AddScene("First", scene);
    const ContentErrors errors = engine.world().LoadSceneNow("First");
    ASSERT_TRUE(errors.empty()) << ToString(errors);
    ASSERT_NE(TimedAds::Instance(engine.world()), nullptr);
}

// Sets the clock outright and runs no frames.
void ServicesFixture::SetGameTime(double seconds) {
    engine.time().gameTime = seconds;
}

// Names come in the order of the log, repeats included.
std::vector<std::string> ServicesFixture::AppEventNames() {
    std::vector<std::string> names;
    for (const auto& line : AppEventLog::Of(engine.world()).Logged())
        names.push_back(line["name"].get<std::string>());
    return names;
}

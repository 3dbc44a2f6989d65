/*
 * Plays levels and shows adverts in a test world, then checks which analytics events were logged,
 * in what order and with which fields. Level events go to the app event log and the progress event
 * log, and the fixture merges the two into one list of names so that a test can check order across
 * both. Tests usually start the game, clear the logs, act, and then compare that list before
 * looking at single lines by index. The later tests cover a service that becomes ready late, a
 * missing events instance, and the copies of the logs on disk.
 */
#include "ServicesFixture.h"

#include "board/Board.h"
#include "board/Brick.h"
#include "levels/LevelManager.h"
#include "platform/core/AppInfo.h"
#include "platform/services/AppEventLog.h"
#include "platform/services/ProgressEventLog.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/WorldSaves.h"
#include "services/FBEvents.h"
#include "services/TimedAds.h"

#include <filesystem>
#include <fstream>

namespace {

using GameMode = LevelManager::GameMode;
using Json = nlohmann::ordered_json;

class AnalyticsTest : public ServicesFixture {
  protected:
    // Both logs' lines since the last Clear, in the order they were written.
    std::vector<std::string> Written() {
        // Each name is paired with its order number, and the numbers are compared across both
        // logs, so the merge relies on the two logs drawing them from one sequence.
        std::vector<std::pair<std::uint64_t, std::string>> lines;
        const auto& app = AppEventLog::Of(engine.world()).Logged();
        const auto& appOrder = AppEventLog::Of(engine.world()).LoggedOrder();
        for (std::size_t i = 0; i < app.size(); ++i)
            lines.emplace_back(appOrder[i], app[i]["name"]);
        const auto& progress = ProgressEventLog::Of(engine.world()).Logged();
        const auto& progressOrder = ProgressEventLog::Of(engine.world()).LoggedOrder();
        for (std::size_t i = 0; i < progress.size(); ++i) {
            const Json& line = progress[i];
            // Progression lines are told apart by their status and design lines by their name,
            // giving for example "progression Start" or "design LevelCompletionTime:" followed by
            // the version and level.
            lines.emplace_back(progressOrder[i], line["kind"] == "progression"
                                                     ? "progression " + line["status"].get<std::string>()
                                                     : "design " + line["name"].get<std::string>());
        }
        std::sort(lines.begin(), lines.end());
        std::vector<std::string> names;
        for (const auto& [order, name] : lines)
            names.push_back(name);
        return names;
    }
    // Empties both logs but keeps the app log's readiness as it was. The delay and the ready flag
    // are read before the reset and put back after it; an app log that was not yet ready is left
    // that way.
    void Clear() {
        const double delay = AppEventLog::Of(engine.world()).ReadyDelay();
        const bool ready = AppEventLog::Of(engine.world()).IsInitialised();
        AppEventLog::Of(engine.world()).Reset();
        ProgressEventLog::Of(engine.world()).Reset();
        AppEventLog::Of(engine.world()).SetReadyDelay(delay);
        if (ready) AppEventLog::Of(engine.world()).Initialise();
    }
    // A finished board: `swipes` moves, the first `seconds` ago.
    void PlayedFor(int swipes, float seconds) {
        // The clock is fixed at 100 and the first move placed before it, so 9.5 seconds puts that
        // move at 90.5 and the completion reports a Time of 9.5 at t 100.
        SetGameTime(100);
        engine.world().System<Board>().movesCount = swipes;
        engine.world().System<Board>().firstMoveTime = 100 - seconds;
    }
    // Gives the first line with this name, or null when there is none. Lines without a name count
    // as having an empty one. The pointer leads into the vector passed in, so that must outlive
    // it.
    static const Json* Find(const std::vector<Json>& lines, const std::string& name) {
        for (const Json& line : lines)
            if (line.value("name", "") == name) return &line;
        return nullptr;
    }
};

TEST_F(AnalyticsTest, AClassicCompletionSendsEveryEventInOrder) {
    Start();
    LevelManager::LoadLevel(engine.world(), 7);
    const std::string version = AppInfo::Version();
    EXPECT_EQ(Written(), (std::vector<std::string>{"progression Start", "Level_Start"}));
    EXPECT_EQ(ProgressEventLog::Of(engine.world()).Logged()[0]["levels"],
              (Json{version, "00007", "Classic"}));
    EXPECT_EQ(AppEventLog::Of(engine.world()).Logged()[0]["params"],
              (Json{{"Level", 7}, {"Gamemode", "Classic"}}));

    // Drops the two start events, so the indices below count from the completion's own lines.
    Clear();
    PlayedFor(12, 9.5f);
    LevelManager::FinishCurrent(engine.world());
    EXPECT_EQ(Written(),
              (std::vector<std::string>{"progression Complete", "Level_Complete", "fb_mobile_level_achieved",
                                        "design LevelCompletionTime:" + version + ":00007"}));
    const auto& app = AppEventLog::Of(engine.world()).Logged();
    // Comparing the dumped text also pins how numbers are written: 100 and 100.0 are equal as JSON
    // values but differ as text.
    EXPECT_EQ(app[0].dump(),
              Json({{"t", 100.0},
                    {"name", "Level_Complete"},
                    {"value", nullptr},
                    {"params", {{"Level", 7}, {"Swipes", 12}, {"Time", 9.5}, {"Gamemode", "Classic"}}}})
                  .dump());
    // The achieved level is the one after the level finished, so finishing 7 gives 8, padded to
    // five digits.
    EXPECT_EQ(app[1]["params"], (Json{{"fb_level", "00008"}, {"Gamemode", "Classic"}}));
    const auto& progress = ProgressEventLog::Of(engine.world()).Logged();
    EXPECT_EQ(progress[0]["levels"], (Json{version, "00007", "Classic"}));
    EXPECT_EQ(progress[1].dump(), Json({{"t", 100.0},
                                        {"kind", "design"},
                                        {"name", "LevelCompletionTime:" + version + ":00007"},
                                        {"value", 9.5}})
                                      .dump());
}

TEST_F(AnalyticsTest, OtherModesSendOnlyTheProgressionEvents) {
    Start();
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    // Cleared after the mode switch, so whatever that logs stays out of the list compared below.
    Clear();
    LevelManager::LoadLevel(engine.world(), 1);
    PlayedFor(3, 2);
    LevelManager::FinishCurrent(engine.world());
    EXPECT_EQ(Written(), (std::vector<std::string>{"progression Start", "progression Complete"}));
    EXPECT_EQ(ProgressEventLog::Of(engine.world()).Logged()[1]["levels"][2], "SwipeLimit");
}

TEST_F(AnalyticsTest, RewardedOpenNamesTheLastClassicLevelOutsideClassic) {
    Start();
    LevelManager::SetGameMode(engine.world(), GameMode::TimeLimit, false);
    // The current mode is not Classic, so the level in the rewarded event has to come from this
    // saved value: 41 becomes "00041".
    prefs().SetInt("lastFinishedLevelClassic", 41);
    Clear();
    TimedAds::Instance(engine.world())->ShowRewarded("triple_reward");
    ASSERT_EQ(Written(), (std::vector<std::string>{"fb_ad_impression", "fb_rewarded_ad_open"}));
    const auto& app = AppEventLog::Of(engine.world()).Logged();
    EXPECT_EQ(app[0]["value"], 1.0);
    EXPECT_EQ(app[0]["params"], (Json{{"fb_ad_type", "triple_reward"}}));
    EXPECT_EQ(app[1]["value"], nullptr);
    EXPECT_EQ(app[1]["params"], (Json{{"fb_level", "00041"}, {"ad_type", "triple_reward"}}));

    // Clicks on the advert, an interstitial and the banner.
    Clear();
    // This click lands on the rewarded advert opened before the clear. Its impression went with
    // the clear, so the expected list starts with its click.
    Network().Click();
    Network().Close();
    SetGameTime(500);
    TimedAds::TryShowInterstitial(engine.world(), {});
    Network().Click();
    Network().Close();
    TimedAds::SetBannerState(engine.world(), true);
    Network().ClickBanner();
    std::vector<std::string> clicked;
    for (const Json& line : AppEventLog::Of(engine.world()).Logged())
        clicked.push_back(line["name"].get<std::string>() + " " +
                          line["params"]["fb_ad_type"].get<std::string>());
    EXPECT_EQ(clicked, (std::vector<std::string>{"fb_ad_click triple_reward", "fb_ad_impression interstitial",
                                                 "fb_ad_click interstitial", "fb_ad_click banner"}));
}

TEST_F(AnalyticsTest, ALevelEventWaitsForTheServiceAndAdEventsAreDropped) {
    // The delay has to be set before the game starts, or the service could be ready before the
    // level loads.
    AppEventLog::Of(engine.world()).SetReadyDelay(0.5);
    Start();
    ASSERT_FALSE(AppEventLog::Of(engine.world()).IsInitialised());
    LevelManager::LoadLevel(engine.world(), 2);
    TimedAds::Instance(engine.world())->ShowRewarded("add100_reward"); // opened while not ready: dropped
    Network().Close();
    EXPECT_EQ(Written(), (std::vector<std::string>{"progression Start"}));
    engine.RunFrames(20);
    EXPECT_EQ(Written(), (std::vector<std::string>{"progression Start"}));
    // The half second runs out during this second batch of frames. The held Level_Start then goes
    // out, ordered after the progression event that was logged at once, while the advert's events
    // never appear.
    engine.RunFrames(20);
    EXPECT_EQ(Written(), (std::vector<std::string>{"progression Start", "Level_Start"}));
    engine.RunFrames(60);
    EXPECT_EQ(Written().size(), 2u) << "sent once";
    EXPECT_EQ(AppEventLog::Of(engine.world()).Logged()[0]["params"]["Level"], 2);
}

TEST_F(AnalyticsTest, WithoutTheInstanceLevelEventsAreNotSent) {
    Start();
    // Without the instance the level event is lost, but the advert impression is still logged, so
    // that path does not depend on it.
    FBEvents::Of(engine.world()).instance = nullptr;
    Clear();
    FBEvents::LogLevelStartEvent(engine.world(), 3, GameMode::Classic);
    FBEvents::LogAdImpression(engine.world(), "interstitial");
    EXPECT_EQ(Written(), (std::vector<std::string>{"fb_ad_impression"}));
}

TEST_F(AnalyticsTest, EventsAreAppendedToTheDataFolderAsJsonLines) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kerf-analytics-test";
    // Lines are appended, so files left by a run that stopped early would push the counts below
    // past three.
    std::filesystem::remove_all(dir);
    WorldSaves::Of(engine.world()).Use(nullptr, dir.string());
    Clear();
    Start();
    LevelManager::LoadLevel(engine.world(), 1);
    PlayedFor(4, 1.25f);
    LevelManager::FinishCurrent(engine.world());
    // The saves are moved off the folder before its files are read and the folder is deleted.
    WorldSaves::Of(engine.world()).Use(nullptr, "");
    // A missing file gives an empty list, which the size checks below catch before any line is
    // indexed. A line that is not whole JSON makes the parse throw.
    const auto read = [](const std::filesystem::path& file) {
        std::vector<Json> lines;
        std::ifstream in(file);
        for (std::string text; std::getline(in, text);)
            lines.push_back(Json::parse(text));
        return lines;
    };
    const auto app = read(dir / "events/app-events.jsonl");
    const auto progress = read(dir / "events/progress-events.jsonl");
    ASSERT_EQ(app.size(), 3u);
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_EQ(app, AppEventLog::Of(engine.world()).Logged());
    EXPECT_EQ(Find(app, "Level_Complete")->at("params")["Time"], 1.25);
    // The third progress line is the design event, after the progression's start and complete;
    // 1.25 is exact in binary, so it can be compared for equality.
    EXPECT_EQ(progress[2]["value"], 1.25);
    std::filesystem::remove_all(dir);
}

} // namespace

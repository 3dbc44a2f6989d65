// The level catalogue: modes and their stored progress, range corrections
// and fallbacks of a level load, what "next" means, and completion.
#include "LevelsFixture.h"

#include "board/Board.h"
#include "board/Brick.h"
#include "levels/MoneyManager.h"
#include "platform/core/Log.h"
#include "platform/services/ProgressEventLog.h"
#include "platform/storage/Prefs.h"
#include "presentation/PaletteManager.h"
#include "screens/UICanvas.h"
#include "services/ProgressAnalytics.h"

#include <vector>

namespace {

using GameMode = LevelManager::GameMode;

// Reads the ratings straight from the store, apart from what the manager holds in memory. With
// exceptions turned off, text that does not parse gives a discarded value; it contains no "list",
// so the result is empty, as it is for a missing key.
std::vector<int> StoredStars(Prefs& prefs) {
    const auto j = nlohmann::json::parse(prefs.GetString("levelprogress", "{}"), nullptr, false);
    return j.contains("list") ? j["list"].get<std::vector<int>>() : std::vector<int>{};
}

// Collects warnings and errors so that a test can see a fault was reported.
struct LogCapture {
    // Warnings and errors in the order they were logged; info lines are left out.
    std::vector<std::string> lines;
    // The sink keeps a pointer to this object, so the capture has to stay where it was made for as
    // long as the sink is set. The tests declare it before StartCatalogue so that messages from
    // start-up are caught too.
    LogCapture() {
        Log::SetSink([this](const char* level, const std::string& line) {
            // The level arrives as a C string; turning it into a std::string compares the text and
            // not the pointers.
            if (std::string(level) != "info") lines.push_back(line);
        });
    }
    // The sink is emptied before the lines go away, otherwise the next logged message would be
    // written into a destroyed object.
    ~LogCapture() { Log::SetSink({}); }
    bool Mentions(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

} // namespace

using CatalogueTest = LevelsFixture;

// The mode names are part of the stored keys and the analytics strings, so
// they are checked letter by letter, both ways.
TEST(GameModeNames, SpellTheStoredKeysAndReadBack) {
    // The strings are typed out by hand and not taken from ModeName, so a renamed mode fails here
    // before it can orphan the progress stored under its old name.
    const std::vector<std::pair<GameMode, std::string>> names = {
        {GameMode::Classic, "Classic"},
        {GameMode::SwipeLimit, "SwipeLimit"},
        {GameMode::TimeLimit, "TimeLimit"},
        {GameMode::Figures, "Figures"},
        {GameMode::BonusSwipesLimit, "BonusSwipesLimit"},
        {GameMode::BonusTimeLimit, "BonusTimeLimit"},
        {GameMode::ButtonsAndBoosters, "ButtonsAndBoosters"},
        {GameMode::SpecialLevel, "SpecialLevel"},
        {GameMode::Daily, "Daily"},
        {GameMode::Code, "Code"},
    };
    for (const auto& [mode, name] : names) {
        EXPECT_EQ(LevelManager::ModeName(mode), name);
        // Classic is also the value read starts with, so for that row it is the returned true, not
        // the equality, that tells the name was recognised.
        GameMode read = GameMode::Classic;
        EXPECT_TRUE(LevelManager::ParseGameMode(name, read)) << name;
        EXPECT_EQ(read, mode) << name;
    }
    EXPECT_STREQ(LevelManager::ModeName(static_cast<GameMode>(10)), "Classic") << "past the last mode";
    // Figures is neither the first mode nor the fallback that ModeName gives, so a refused name
    // that still wrote a mode would show. The refusal itself shows that reading is case-sensitive.
    GameMode untouched = GameMode::Figures;
    EXPECT_FALSE(LevelManager::ParseGameMode("classic", untouched));
    EXPECT_EQ(untouched, GameMode::Figures);
}

// With the start-up held back, the state before the first load can be seen: level 0 means that
// none has been loaded yet. In the star list -1 is a locked level and 0 an open one without stars.
TEST_F(CatalogueTest, FreshInstallStartsAtClassicLevelOne) {
    StartCatalogue(nullptr, /*runStartUp=*/false);
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::Classic);
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 0);
    EXPECT_EQ(LevelManager::LastFinished(engine.world()), 0);
    // The first level is open, the others locked.
    EXPECT_EQ(Manager().levelStars.list, (std::vector<int>{0, -1, -1}));

    // The screens' start-up loads the first unfinished level.
    EXPECT_EQ(LoadedScene(), "Classic 1");
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 1);
    // Loading a level already stores it as the current one, under the key with the mode's name.
    // The default of -1 would give away a key that was not written.
    EXPECT_EQ(prefs().GetInt("currentLevelClassic", -1), 1);
    EXPECT_EQ(LevelManager::LevelReward(engine.world()), 80);
    // Nothing is stored merely by starting.
    EXPECT_FALSE(prefs().HasKey("lastFinishedLevelClassic"));
    // The list {0, -1, -1} exists only in memory so far.
    EXPECT_FALSE(prefs().HasKey("levelprogress"));
}

TEST_F(CatalogueTest, SavedProgressIsReadPerModeWithTheLegacyClassicPair) {
    struct Case {
        const char* name;
        // Keys and values put into the store before the game starts.
        std::vector<std::pair<std::string, int>> stored;
        GameMode mode;
        int current, lastFinished;
    };
    // Row two gives the suffixed and the plain keys different values, so the result 2 and 1 can
    // only come from the suffixed ones; row three has plain keys alone, and SwipeLimit must start
    // from 0 in spite of them.
    const std::vector<Case> cases = {
        {"legacy pair resumes Classic",
         {{"currentLevel", 3}, {"lastFinishedLevel", 2}},
         GameMode::Classic,
         3,
         2},
        {"suffixed keys win over legacy",
         {{"currentLevel", 3},
          {"lastFinishedLevel", 2},
          {"currentLevelClassic", 2},
          {"lastFinishedLevelClassic", 1}},
         GameMode::Classic,
         2,
         1},
        {"legacy pair is Classic's only",
         {{"currentLevel", 3}, {"lastFinishedLevel", 2}},
         GameMode::SwipeLimit,
         0,
         0},
        {"SwipeLimit reads its own keys",
         {{"currentLevelSwipeLimit", 2}, {"lastFinishedLevelSwipeLimit", 1}},
         GameMode::SwipeLimit,
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row begins with an empty store and a new game. Without the wipe, the suffixed
        // Classic keys of one row would still win over the plain ones of another, and the manager
        // has to start after the values are in place to see them.
        prefs().DeleteAll();
        for (const auto& [key, value] : c.stored)
            prefs().SetInt(key, value);
        NewGame();
        StartCatalogue();
        LevelManager::SetGameMode(engine.world(), c.mode, false);
        EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), c.current);
        EXPECT_EQ(LevelManager::LastFinished(engine.world()), c.lastFinished);
    }
}

TEST_F(CatalogueTest, LegacyPairOpensClassicLevelsButNotTheModeQuery) {
    // Level 2 is the last finished, so levels 1 to 3 are open. No stars were stored, hence three
    // zeros and not ratings.
    prefs().SetInt("currentLevel", 3);
    prefs().SetInt("lastFinishedLevel", 2);
    StartCatalogue();
    // Levels up to the first unfinished one open.
    EXPECT_EQ(Manager().levelStars.list, (std::vector<int>{0, 0, 0}));
    // The per-mode query never falls back to the plain key.
    EXPECT_EQ(LevelManager::GetLastFinishedForGameMode(engine.world(), GameMode::Classic), 0);
    // The level loaded is the one after the last finished: 2 + 1 = 3. The old pair therefore
    // counts here, although the query above answers 0.
    LevelManager::NextNotFinished(engine.world(), false);
    EXPECT_EQ(LoadedScene(), "Classic 3");
}

TEST_F(CatalogueTest, EmptySwipeLimitListIsGeneratedForAuthoring) {
    // Without the list, the entries are made from the other two fields: numbers 1 to
    // lastLevelIndex, each put behind the prefix, so "Lvl 1" to "Lvl 3".
    StartCatalogue([](nlohmann::json& f) {
        f.erase("swipesCountPerLevel");
        f["lastLevelIndex"] = 3;
        f["sceneNamePrefix"] = "Lvl ";
    });
    EXPECT_TRUE(Manager().swipesCountPerLevel.empty());
    // Entering the mode fills the list; starting in Classic left it empty. The swipes of 0 are
    // placeholders for an author to fill in.
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    ASSERT_EQ(Manager().swipesCountPerLevel.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Manager().swipesCountPerLevel[i].level, "Lvl " + std::to_string(i + 1));
        EXPECT_EQ(Manager().swipesCountPerLevel[i].swipes, 0);
    }
    // Entering again does not add more.
    LevelManager::SetGameMode(engine.world(), GameMode::Classic, false);
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    EXPECT_EQ(Manager().swipesCountPerLevel.size(), 3u);
}

TEST_F(CatalogueTest, LastFinishedNeverLowersAndAlwaysWrites) {
    StartCatalogue();
    // 9 is beyond the three Classic levels and is still taken as it is: the setter does not limit
    // the number to the list.
    LevelManager::SetLastFinished(engine.world(), 9);
    LevelManager::SetLastFinished(engine.world(), 5);
    EXPECT_EQ(LevelManager::LastFinished(engine.world()), 9);
    EXPECT_EQ(prefs().GetInt("lastFinishedLevelClassic"), 9);
    // A store changed behind its back is written again with the held value.
    prefs().SetInt("lastFinishedLevelClassic", 1);
    // 2 is more than the stored 1 but less than the held 9. A setter that compared with the store
    // would write 2, and one that skipped lower numbers altogether would leave 1.
    LevelManager::SetLastFinished(engine.world(), 2);
    EXPECT_EQ(prefs().GetInt("lastFinishedLevelClassic"), 9);
}

TEST_F(CatalogueTest, LoadLevelCorrectsTheIndexPerMode) {
    struct Case {
        GameMode mode;
        int index;
        // The scene and the current level expected after the index has been corrected.
        const char* scene;
        int current;
        int limit; // -1: not a limited mode
    };
    // List modes count from 1 and the bonus modes from 0, which is why the same index 2 is valid
    // for SwipeLimit with its two entries but past the end for BonusSwipesLimit. An index past the
    // end goes to the first entry. For a negative bonus index, -2 becomes 2 - 1 = 1, the second
    // entry, and current holds that corrected position.
    const std::vector<Case> cases = {
        {GameMode::Classic, 3, "Classic 3", 3, -1},
        {GameMode::Classic, 4, "Classic 1", 1, -1}, // Loop
        {GameMode::SwipeLimit, 2, "Swipe 2", 2, 7},
        {GameMode::SwipeLimit, 3, "Swipe 1", 1, 5},
        {GameMode::ButtonsAndBoosters, 2, "Buttons 1", 1, -1},
        {GameMode::BonusSwipesLimit, 1, "Bonus Swipe 2", 1, 6},
        {GameMode::BonusSwipesLimit, 2, "Bonus Swipe 1", 0, 5}, // zero-based: count itself is past the end
        {GameMode::BonusTimeLimit, -1, "Bonus Time 1", 0, 10},  // a negative index i counts as -i-1
        {GameMode::BonusTimeLimit, -2, "Bonus Time 2", 1, 20},
        {GameMode::BonusTimeLimit, -3, "Bonus Time 3", 2, 30},
        {GameMode::BonusTimeLimit, -4, "Bonus Time 1", 0, 10}, // -4 is 3, past the end
        {GameMode::BonusTimeLimit, 1, "Bonus Time 2", 1, 20},
        {GameMode::SpecialLevel, 3, "Picture 3", 3, -1}, // the last special scene
        {GameMode::SpecialLevel, 4, "Picture 1", 1, -1},
    };
    // One game serves all rows, so each load starts from whatever mode and level the row before it
    // left.
    StartCatalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelManager::ModeName(c.mode)) + " " + std::to_string(c.index));
        // The mode comes first, because it decides which list the index is corrected against and
        // which key the result is stored under.
        LevelManager::SetGameMode(engine.world(), c.mode, false);
        LevelManager::LoadLevel(engine.world(), c.index);
        EXPECT_EQ(LoadedScene(), c.scene);
        EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), c.current);
        // The default of -99 cannot be mistaken for a corrected level, which is between 0 and 3 in
        // this table.
        EXPECT_EQ(prefs().GetInt(std::string("currentLevel") + LevelManager::ModeName(c.mode), -99),
                  c.current);
        if (c.limit >= 0) {
            EXPECT_EQ(LevelManager::MovesOrTimeLimit(engine.world()), c.limit);
        }
        // The palette follows the corrected number: Classic 4 becomes level 1 and so takes palette
        // 1, not 4.
        EXPECT_EQ(PaletteManager::Of(engine.world()).currentPalette, c.current % 5);
        EXPECT_TRUE(LevelManager::CanIncreaseReward(engine.world()));
    }
}

TEST_F(CatalogueTest, ModesWithoutAListLoadNothing) {
    StartCatalogue();
    const std::string before = engine.world().SceneName();
    // These modes have no level list in the catalogue, so neither a direct load nor the search for
    // the next level may change the scene.
    for (GameMode mode : {GameMode::TimeLimit, GameMode::Figures}) {
        LevelManager::SetGameMode(engine.world(), mode, false);
        LevelManager::LoadLevel(engine.world(), 1);
        LevelManager::NextNotFinished(engine.world(), true);
        EXPECT_EQ(LoadedScene(), before);
    }
}

TEST_F(CatalogueTest, LoadSendsTheProgressionStartWithTheCorrectedIndex) {
    StartCatalogue();
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    // SwipeLimit has two entries, so 12 becomes 1. The event must carry that corrected number,
    // padded to five digits, and not the one asked for.
    LevelManager::LoadLevel(engine.world(), 12);
    // Stops the test on an empty log, since back() on an empty container is undefined. The last
    // event is the one wanted, as start-up may have logged others before it.
    ASSERT_FALSE(ProgressEventLog::Of(engine.world()).Logged().empty());
    const auto& e = ProgressEventLog::Of(engine.world()).Logged().back();
    EXPECT_EQ(e["status"], "Start");
    EXPECT_EQ(e["levels"].get<std::vector<std::string>>(),
              (std::vector<std::string>{ProgressAnalytics::ApplicationVersion(), "00001", "SwipeLimit"}));
}

TEST_F(CatalogueTest, ClassicPastTheEndUnderGoToMenuStillLoadsByWrappedPosition) {
    StartCatalogue([](nlohmann::json& f) { f["outOfBoundsAction"] = "GoToMenu"; });
    LevelManager::LoadLevel(engine.world(), 2);
    EXPECT_EQ(LoadedScene(), "Classic 2");
    // Level 5 is past the three scenes, so the menu is asked for once and the current level keeps
    // its 2. The scene is still picked by position: 4 mod 3 is 1, counted from zero, which is the
    // second scene.
    LevelManager::LoadLevel(engine.world(), 5);
    EXPECT_EQ(UICanvas::GoToMenuCount(engine.world()), 1);
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 2); // left as it was
    EXPECT_EQ(LoadedScene(), "Classic 2");                    // position (5 - 1) mod 3
}

TEST_F(CatalogueTest, UnloadableScenesFallBack) {
    // Declared before the catalogue starts so that nothing logged on the way is missed.
    LogCapture log;
    StartCatalogue([](nlohmann::json& f) {
        f["classicLevelScenes"] = {"Classic 1", "Missing", "Classic 3"};
        f["swipesCountPerLevel"] = nlohmann::json::parse(
            R"([{"level": "Swipe 1", "swipes": 5}, {"level": "Missing", "swipes": 7}])");
    });
    // Classic skips forward to the next level number.
    LevelManager::LoadLevel(engine.world(), 2);
    EXPECT_EQ(LoadedScene(), "Classic 3");
    // The current level moves along with the scene, so finishing it will count for level 3 and not
    // for the 2 that was asked for.
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 3);
    EXPECT_TRUE(log.Mentions("\"Missing\""));
    // The other modes fall back to their first entry, with its limit.
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    LevelManager::LoadLevel(engine.world(), 2);
    EXPECT_EQ(LoadedScene(), "Swipe 1");
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 1);
    // The limit is that of the entry actually loaded, 5, and not the 7 of the missing one.
    EXPECT_EQ(LevelManager::MovesOrTimeLimit(engine.world()), 5);
}

TEST_F(CatalogueTest, ClassicListWithNoLoadableSceneStopsWithAMessage) {
    LogCapture log;
    StartCatalogue([](nlohmann::json& f) { f["classicLevelScenes"] = {"Gone 1", "Gone 2"}; });
    // Classic skips forward over scenes that cannot be loaded and wraps at the end of its list, so
    // with no loadable scene at all the search needs an end of its own. It must return with the
    // scene unchanged and say why in the log.
    LevelManager::NextNotFinished(engine.world(), false);
    EXPECT_EQ(LoadedScene(), "Edited Catalogue");
    EXPECT_TRUE(log.Mentions("no scene of the Classic level list can be loaded"));
}

TEST_F(CatalogueTest, EmptyListLoadsNothing) {
    LogCapture log;
    // An empty list has no first entry to fall back to, so the load has to stop before any index
    // is corrected.
    StartCatalogue([](nlohmann::json& f) { f["specialLevelScenes"] = nlohmann::json::array(); });
    const std::string before = engine.world().SceneName();
    LevelManager::SetGameMode(engine.world(), GameMode::SpecialLevel, false);
    LevelManager::LoadLevel(engine.world(), 1);
    EXPECT_EQ(LoadedScene(), before);
    EXPECT_TRUE(log.Mentions("SpecialLevel level list is empty"));
}

TEST_F(CatalogueTest, MalformedStarsAreDroppedAndProgressReopensLevels) {
    struct Case {
        const char* stored;
        std::vector<int> stars;
        // Rows that leave this out are damaged ones; the two readable lists set it to false.
        bool damaged = true;
    };
    // Level 1 is stored as finished, so a list that cannot be used becomes {0, 0, -1}: levels 1
    // and 2 open without stars, level 3 locked. The short list [3] keeps its rating and is filled
    // up by the same rule to {3, 0, -1}.
    const std::vector<Case> cases = {
        {"not json", {0, 0, -1}},
        {"{\"list\": \"3\"}", {0, 0, -1}},
        {"{\"list\": [3, \"a\"]}", {0, 0, -1}},
        {"[3, 2]", {0, 0, -1}},
        {"{\"list\": [3]}", {3, 0, -1}, false},
        {"{\"list\": [3, 2, 1, 2]}", {3, 2, 1, 2}, false}, // a longer list is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LogCapture log;
        prefs().DeleteAll();
        prefs().SetString("levelprogress", c.stored);
        // Progress is stored apart from the stars, which is what lets levels reopen when the star
        // list is lost.
        prefs().SetInt("lastFinishedLevelClassic", 1);
        NewGame();
        StartCatalogue();
        EXPECT_EQ(Manager().levelStars.list, c.stars);
        // A damaged list is kept under another key, once, and replaced by the list rebuilt from progress.
        std::vector<std::string> copies;
        // Only the start of the key is checked, because what follows it may differ. Comparing the
        // whole vector with one copy of the original text also proves that it was set aside once
        // only.
        for (const Prefs::Entry& e : prefs().Dump())
            if (e.key.starts_with("levelprogress.corrupt-")) copies.push_back(prefs().GetString(e.key));
        EXPECT_EQ(copies, c.damaged ? std::vector<std::string>{c.stored} : std::vector<std::string>{});
        if (c.damaged) {
            // The rebuilt ratings are in memory only at this point; the store holds an empty list.
            EXPECT_EQ(prefs().GetString("levelprogress"), R"({"list":[]})") << "as if none was stored";
        }
    }
}

TEST_F(CatalogueTest, ShortGoalListIsPaddedAndTheFirstResultBecomesTheGoal) {
    LogCapture log;
    StartCatalogue(
        [](nlohmann::json& f) { f["classicLevelsGoals"] = nlohmann::json::parse(R"([{"swipes": 4}])"); });
    EXPECT_TRUE(log.Mentions("goals"));
    // One goal for three scenes: the list grows to one entry per scene, and the added entries hold
    // 0, meaning that no goal is known yet.
    ASSERT_EQ(Manager().classicLevelsGoals.size(), 3u);
    EXPECT_EQ(Manager().levelStars.list.size(), 3u);
    EXPECT_EQ(LevelManager::GetGoalForLevel(engine.world(), 3), 0);
    // The first finish turns its own 5 moves into the goal. Measured against that goal the finish
    // is within it and earns three stars.
    FinishClassic(3, 5);
    EXPECT_EQ(LevelManager::GetGoalForLevel(engine.world(), 3), 5);
    EXPECT_EQ(LevelManager::GetLevelProgressionState(engine.world(), 3), 3);
}

// The last level is opened by finishing the one before it, and pays its full reward.
TEST_F(CatalogueTest, FinishingTheLastButOneOpensTheLast) {
    StartCatalogue();
    FinishClassic(1, 4);
    FinishClassic(2, 4);
    // 0 is open without stars; a level still locked would give -1.
    EXPECT_EQ(LevelManager::GetLevelProgressionState(engine.world(), 3), 0);
    EXPECT_EQ(StoredStars(prefs()), (std::vector<int>{3, 3, 0}));
    // The first two finishes have paid as well, so only the difference shows what the last level
    // is worth.
    const int before = MoneyManager::Crystals(engine.world());
    FinishClassic(3, 4);
    EXPECT_EQ(MoneyManager::Crystals(engine.world()) - before, 80);
}

TEST_F(CatalogueTest, NextMeansTheFirstUnfinishedLevel) {
    StartCatalogue();
    // After these finishes the current level is 1 again while the last finished stays 2, so the
    // next one is 3 and not 2.
    FinishClassic(1, 4);
    FinishClassic(2, 4);
    // A replayed old level is followed by the first unfinished one.
    FinishClassic(1, 4);
    LevelManager::NextNotFinished(engine.world(), true);
    EXPECT_EQ(LoadedScene(), "Classic 3");
    // Once all are finished, next goes on from the current one and wraps.
    FinishClassic(3, 4);
    // With all three finished there is no unfinished level to go to: the one after the current 3
    // is past the end and wraps to 1.
    LevelManager::NextNotFinished(engine.world(), true);
    EXPECT_EQ(LoadedScene(), "Classic 1");
    EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 1);
}

TEST_F(CatalogueTest, NextLevelRepeatsAnUnfinishedLevel) {
    StartCatalogue();
    LevelManager::LoadLevel(engine.world(), 1);
    // Level 1 has been loaded but not finished, so going on loads it again; only the finish below
    // lets the same call reach level 2.
    LevelManager::NextLevel(engine.world());
    EXPECT_EQ(LoadedScene(), "Classic 1");
    FinishClassic(1, 4);
    LevelManager::NextLevel(engine.world());
    EXPECT_EQ(LoadedScene(), "Classic 2");
}

TEST_F(CatalogueTest, SelectLevelLeavesOtherModesForClassic) {
    StartCatalogue();
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    // SwipeLimit has a second level of its own, "Swipe 2", so the scene's name shows that the
    // number was taken as a Classic one.
    LevelManager::SelectLevel(engine.world(), 2);
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::Classic);
    EXPECT_EQ(LoadedScene(), "Classic 2");
}

TEST_F(CatalogueTest, CompletionStoresStarsAndPaysByMoves) {
    struct Case {
        int storedStars; // rating before this completion
        int moves;
        int stars;
        int crystals;
    };
    // The goal of level 1 is 4 moves and the full reward is 80. 6 moves are over 4 but not over 8:
    // 80 / 2 = 40. 9 moves are over 8: 80 / 4 = 20. A level that already had three stars starts
    // from 20, so 9 moves pay 20 / 4 = 5. The new rating replaces the old one even when it is
    // lower.
    const std::vector<Case> cases = {
        {0, 4, 3, 80}, // within the goal: full reward
        {0, 6, 2, 40}, // more than the goal: halved
        {0, 9, 1, 20}, // more than twice the goal: quartered
        {0, 0, 1, 80}, // no counted move: no quotient
        {3, 9, 1, 5},  // a 3-star level replayed badly: 20, quartered, and only 1 star kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.storedStars) + ", moves " + std::to_string(c.moves));
        // The wipe also empties the purse, so the crystals counted below are exactly what this one
        // completion paid.
        prefs().DeleteAll();
        prefs().SetString("levelprogress", "{\"list\":[" + std::to_string(c.storedStars) + ",-1,-1]}");
        NewGame();
        StartCatalogue();
        FinishClassic(1, c.moves);
        EXPECT_EQ(MoneyManager::Crystals(engine.world()), c.crystals);
        EXPECT_EQ(prefs().GetInt("crystals"), c.crystals);
        // The second value goes from -1 to 0: finishing level 1 opens level 2 and leaves level 3
        // locked.
        EXPECT_EQ(StoredStars(prefs()), (std::vector<int>{c.stars, 0, -1}));
        EXPECT_EQ(LevelManager::LastFinished(engine.world()), 1);
        EXPECT_EQ(UICanvas::LevelFinishedCount(engine.world()), 1);
    }
}

TEST_F(CatalogueTest, CompletionEventsComeInOrder) {
    StartCatalogue();
    LevelManager::LoadLevel(engine.world(), 2);
    // Drops the start event that loading has just logged, so that only the events of the finish
    // are counted.
    ProgressEventLog::Of(engine.world()).Reset();
    engine.world().System<Board>().movesCount = 3;
    LevelManager::FinishCurrent(engine.world());
    const auto& events = ProgressEventLog::Of(engine.world()).Logged();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["status"], "Complete");
    EXPECT_EQ(events[0]["levels"].get<std::vector<std::string>>(),
              (std::vector<std::string>{ProgressAnalytics::ApplicationVersion(), "00002", "Classic"}));
    EXPECT_EQ(events[1]["name"], "LevelCompletionTime:" + ProgressAnalytics::ApplicationVersion() + ":00002");
    // Other modes send the progression event only.
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    LevelManager::LoadLevel(engine.world(), 1);
    ProgressEventLog::Of(engine.world()).Reset();
    LevelManager::FinishCurrent(engine.world());
    // One event and not two: the completion time is left out for this mode.
    ASSERT_EQ(ProgressEventLog::Of(engine.world()).Logged().size(), 1u);
    EXPECT_EQ(ProgressEventLog::Of(engine.world()).Logged()[0]["levels"][2], "SwipeLimit");
}

TEST_F(CatalogueTest, FinishWithoutManagersOnlyRecordsTheCompletion) {
    // A scene without objects has no level manager, canvas or purse. The finish must still be
    // counted, without a finish screen and without writing anything to the store.
    engine.content().AddScene("Bare Level", nlohmann::json{{"objects", nlohmann::json::array()}});
    ASSERT_TRUE(engine.world().LoadSceneNow("Bare Level").empty());
    LevelManager::FinishCurrent(engine.world());
    EXPECT_EQ(LevelManager::FinishedCount(engine.world()), 1);
    EXPECT_EQ(UICanvas::LevelFinishedCount(engine.world()), 0);
    EXPECT_TRUE(prefs().Dump().empty());
}

TEST_F(CatalogueTest, ASecondCopyOfTheManagersRemovesItself) {
    StartCatalogue();
    // The managers outlive a scene change, so loading the catalogue again brings a second set next
    // to the first. The pointer is kept to prove that the older one stays.
    LevelManager* first = LevelManager::Instance(engine.world());
    ASSERT_TRUE(engine.world().LoadSceneNow("Catalogue").empty());
    // One frame passes before counting, to let the second copies go.
    engine.RunFrames(1);
    EXPECT_EQ(LevelManager::Instance(engine.world()), first);
    EXPECT_EQ(engine.world().FindAll<LevelManager>().size(), 1u);
    EXPECT_EQ(engine.world().FindAll<MoneyManager>().size(), 1u);
    EXPECT_EQ(engine.world().FindAll<UICanvas>().size(), 1u);
    // The surviving one keeps listening to the board once, not twice.
    EXPECT_EQ(engine.world().System<Board>().onNewTurn.ListenerCount(), 1u);
}

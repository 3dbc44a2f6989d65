// Two whole games, managers and screens included, in one process: each world
// keeps its own mode, level, crystals and screens while the other one plays,
// and each its own save store, so the one that was not handed the player's
// saves writes nothing into them.
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/LevelRunner.h"
#include "board/Solver.h"
#include "levels/CatalogueRun.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/ProgressEventLog.h"
#include "platform/services/PurchaseStore.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/WorldSaves.h"
#include "screens/UICanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using GameMode = LevelManager::GameMode;
using UIState = UICanvas::UIState;
namespace fs = std::filesystem;

// A data folder of the test's own, gone with it.
struct TempFolder {
    // mkdtemp replaces the six X's inside the string's own buffer and creates the directory in the
    // same step. If it fails, the path stays empty, so each test asserts that it is not empty
    // before using it.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "kerf-two-games-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do. The folder is a local of the test body, so it goes before the fixture's two games are
    // destroyed.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::vector<std::string> Keys(Prefs& prefs) {
    std::vector<std::string> keys;
    for (const Prefs::Entry& e : prefs.Dump())
        keys.push_back(e.key);
    return keys;
}

// A file that cannot be opened gives an empty list, just as an empty file does, so a caller that
// loops over the lines must first check that there are some.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every file under `folder` with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    // Keyed by the path relative to the folder, so two snapshots compare equal only when the same
    // files hold the same bytes: a file added, removed or altered in between makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in),
                                                              std::istreambuf_iterator<char>()};
    }
    return files;
}

bool Has(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// One complete game: an engine with its own world, and the runner that loads levels into it and
// plays them.
struct Game {
    explicit Game(std::uint64_t seed)
        : engine(EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = seed}) {}

    // CatalogueRun selects the mode and level, then the runner loads the scene that the world now
    // names, so the order matters. A failed ASSERT returns from this function only; the caller
    // carries on unless it checks for the failure.
    void Start(GameMode mode, int level) {
        std::string error;
        ASSERT_TRUE(CatalogueRun::Start(engine, mode, level, error)) << error;
        ContentErrors errors;
        ASSERT_EQ(run.Load(engine.world().SceneName(), errors), LevelRunner::LoadResult::Loaded)
            << ToString(errors);
    }
    World& world() { return engine.world(); }

    Engine engine;
    // Declared after the engine because members are built in that order and the runner is
    // constructed from the engine; destruction runs the other way, runner first.
    LevelRunner run{engine};
};

// Holds two games that are built anew for each test. The tests drive them from one thread by
// alternating frames, so anything kept per process rather than per world would show up in the
// other game.
class TwoGamesTest : public ::testing::Test {
  protected:
    // The members are built before this body runs, so both engines already exist when the
    // behaviours are registered; what has to come later is the loading of a level.
    TwoGamesTest() {
        RegisterGameBehaviours();
        Log::SetQuiet(true);
    }
    ~TwoGamesTest() override { Log::SetQuiet(false); }

    // Classic level 1 won in its one move while a turn level plays one of its five.
    void WinClassicBesideOneTurn() {
        classic.Start(GameMode::Classic, 1);
        turns.Start(GameMode::SwipeLimit, 2);
        // Running out of frames is not reported by SideBySide itself, hence the two assertions
        // after it.
        SideBySide(600,
                   [&] { return classic.run.board().IsInitialized() && turns.run.board().IsInitialized(); });
        ASSERT_TRUE(classic.run.board().IsInitialized());
        ASSERT_TRUE(turns.run.board().IsInitialized());
        classic.run.Swipe(Brick::Direction::Right);
        turns.run.Swipe(Brick::Direction::Left);
        // Waits on the Classic game alone, though both keep getting frames. Nothing here fails if
        // the win never comes: the tests that call this check for Complete themselves.
        SideBySide(600, [&] { return classic.run.CurrentStatus(false) == LevelRunner::Status::Complete; });
        // The finish screen comes a moment after the won board is seen.
        SideBySide(120);
    }

    // A frame of one game, then a frame of the other, until `done` or `frames` ran.
    void SideBySide(int frames, const std::function<bool()>& done = {}) {
        // The condition is tested before each frame, so one that already holds runs no frames at
        // all. An empty function counts as false and is never called, which leaves the plain frame
        // count.
        for (int i = 0; i < frames && !(done && done()); ++i) {
            classic.run.RunFrame();
            turns.run.RunFrame();
        }
    }

    Game classic{1};
    Game turns{2};
};

} // namespace

TEST_F(TwoGamesTest, TwoWorldsPlayTwoLevelsSideBySideWithoutSeeingEachOther) {
    WinClassicBesideOneTurn();
    // A fatal failure inside the helper ends only the helper, so the test has to stop itself here.
    if (HasFatalFailure()) return;

    EXPECT_EQ(classic.run.CurrentStatus(false), LevelRunner::Status::Complete);
    EXPECT_EQ(turns.run.CurrentStatus(false), LevelRunner::Status::Playing);
    // Each game was given one swipe, in different directions; a count shared by the two boards
    // would read 2.
    EXPECT_EQ(classic.run.board().MovesCount(), 1);
    EXPECT_EQ(turns.run.board().MovesCount(), 1);

    EXPECT_EQ(LevelManager::CurrentGameMode(classic.world()), GameMode::Classic);
    EXPECT_EQ(LevelManager::CurrentGameMode(turns.world()), GameMode::SwipeLimit);
    EXPECT_EQ(LevelManager::CurrentLevel(classic.world()), 1);
    EXPECT_EQ(LevelManager::CurrentLevel(turns.world()), 2);
    EXPECT_EQ(LevelManager::MovesOrTimeLimit(classic.world()), 0);
    EXPECT_GT(LevelManager::MovesOrTimeLimit(turns.world()), 1) << "the turn level keeps its own limit";
    EXPECT_EQ(LevelManager::FinishedCount(classic.world()), 1);
    EXPECT_EQ(LevelManager::FinishedCount(turns.world()), 0);

    EXPECT_EQ(MoneyManager::Crystals(classic.world()), 80)
        << "a first finish at the goal pays the full reward";
    EXPECT_EQ(MoneyManager::Crystals(turns.world()), 0);

    EXPECT_EQ(UICanvas::CurrentState(classic.world()), UIState::LevelFinished);
    EXPECT_EQ(UICanvas::CurrentState(turns.world()), UIState::Ingame);
    EXPECT_EQ(UICanvas::LevelFinishedCount(classic.world()), 1);
    EXPECT_EQ(UICanvas::LevelFinishedCount(turns.world()), 0);
    EXPECT_NE(UICanvas::Instance(classic.world()), UICanvas::Instance(turns.world()));
}

TEST_F(TwoGamesTest, EachGameKeepsItsCrystalsAndProgressInItsOwnStore) {
    // The Classic game plays on the player's saves; the turn game, as a hint or a second game would, on
    // none handed to it.
    const TempFolder folder;
    // With an empty path the file names built below would be relative to the working directory.
    ASSERT_FALSE(folder.path.empty());
    auto saves = std::make_shared<Prefs>();
    ASSERT_TRUE(saves->Open(folder.path.string()));
    // Handed over before the level is started, so that what starting and winning write goes to
    // this store. The turn game gets no such call.
    WorldSaves::Of(classic.world()).Use(saves, folder.path.string());
    WinClassicBesideOneTurn();
    if (HasFatalFailure()) return;
    ASSERT_EQ(classic.run.CurrentStatus(false), LevelRunner::Status::Complete);

    Prefs& classicStore = Prefs::Of(classic.world());
    Prefs& turnsStore = Prefs::Of(turns.world());
    // The very same object, not a copy, so the values read through it below are those of the
    // player's store.
    ASSERT_EQ(&classicStore, saves.get());
    EXPECT_NE(&turnsStore, &classicStore);
    // The default of -1 tells a missing key from a stored number. Where the turn game's crystals
    // are read the default is 0, since a missing key is as good as none earned.
    EXPECT_EQ(classicStore.GetInt("crystals", -1), 80);
    EXPECT_EQ(classicStore.GetInt("lastFinishedLevelClassic", -1), 1);
    EXPECT_EQ(turnsStore.GetInt("currentLevelSwipeLimit", -1), 2);
    EXPECT_EQ(turnsStore.GetInt("crystals", 0), 0) << "the other game's reward is not in this store";
    EXPECT_FALSE(turnsStore.HasKey("lastFinishedLevelClassic"));

    // What reached the player's file is the Classic game's alone.
    saves->Close();
    // A second Prefs opened on the folder after the first was closed reads what is on disk, not
    // what the first one held in memory.
    Prefs reopened;
    ASSERT_TRUE(reopened.Open(folder.path.string()));
    const std::vector<std::string> kept = Keys(reopened);
    EXPECT_EQ(reopened.GetInt("crystals", -1), 80);
    EXPECT_EQ(reopened.GetInt("lastFinishedLevelClassic", -1), 1);
    // The turn game did store this key, as its own store showed above, so its absence here means
    // that the write went elsewhere.
    EXPECT_FALSE(Has(kept, "currentLevelSwipeLimit")) << "the turn game wrote into the player's saves";
    EXPECT_FALSE(Has(kept, "lastFinishedLevelSwipeLimit"));
    EXPECT_EQ(turnsStore.SaveProblem(), "") << "a store in memory keeps quiet";

    // The event logs in the folder are the Classic game's; the turn game's stay in its world.
    const std::vector<std::string> progress = Lines(folder.path / "events" / "progress-events.jsonl");
    // Without this the loop below would pass on a log that is missing or empty.
    ASSERT_FALSE(progress.empty());
    for (const std::string& line : progress)
        EXPECT_EQ(line.find("SwipeLimit"), std::string::npos) << line;
    EXPECT_FALSE(ProgressEventLog::Of(turns.world()).Logged().empty()) << "the turn game logged its start";
}

TEST_F(TwoGamesTest, ASearchBesideTheLiveGameWritesNothingIntoItsSaves) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    auto saves = std::make_shared<Prefs>();
    ASSERT_TRUE(saves->Open(folder.path.string()));
    WorldSaves::Of(classic.world()).Use(saves, folder.path.string());
    classic.Start(GameMode::Classic, 1);
    SideBySide(600, [&] { return classic.run.board().IsInitialized(); });
    ASSERT_TRUE(classic.run.board().IsInitialized());
    // Taken once the level has started, so the writes of starting are already in it. The live game
    // gets no frame until the second snapshot is compared, which leaves the search as what could
    // change the folder.
    const std::map<std::string, std::string> before = Contents(folder.path);
    // Shows that the snapshot covers the save database; two empty snapshots would compare equal
    // and prove nothing.
    ASSERT_TRUE(before.contains("prefs.sqlite"));

    // A hint as the game would ask for one: the level on a board of its own, searched by worker worlds.
    Game hint{3};
    ContentErrors errors;
    // Loads the live game's scene by name straight through the runner, without Game::Start and so
    // without choosing a catalogue mode or level for this world.
    ASSERT_EQ(hint.run.Load(classic.world().SceneName(), errors), LevelRunner::LoadResult::Loaded)
        << ToString(errors);
    ASSERT_TRUE(hint.run.RunUntilStarted(600));
    Solver::Options options;
    options.workers = 2;
    // Three moves are more than enough: the level is won by one swipe right, which the solver
    // reports as "R".
    options.maxMoves = 3;
    const Solver::Result result = Solver::Solve(hint.run, options);
    ASSERT_EQ(result.failure, "");
    EXPECT_TRUE(result.solvable);
    EXPECT_EQ(result.swipes, "R");

    EXPECT_EQ(Contents(folder.path), before) << "the search's worlds wrote into the player's folder";
    EXPECT_EQ(classic.run.board().MovesCount(), 0) << "the live board is left as it was";

    // The live game's own win still lands in its saves.
    classic.run.Swipe(Brick::Direction::Right);
    SideBySide(600, [&] { return classic.run.CurrentStatus(false) == LevelRunner::Status::Complete; });
    EXPECT_EQ(saves->GetInt("crystals", -1), 80);
    // Also shows that the comparison used above does notice a write, since the win changes the
    // folder's bytes.
    EXPECT_NE(Contents(folder.path), before);
}

TEST_F(TwoGamesTest, EachGameBuysAndWatchesAdvertsOnItsOwnServices) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    // Only a folder is handed over, with no preferences store; the purchases file checked below is
    // still expected in it.
    WorldSaves::Of(classic.world()).Use(nullptr, folder.path.string());
    classic.Start(GameMode::Classic, 1);
    turns.Start(GameMode::SwipeLimit, 2);
    SideBySide(60);

    PurchaseStore& classicStore = PurchaseStore::Of(classic.world());
    PurchaseStore& turnsStore = PurchaseStore::Of(turns.world());
    ASSERT_NE(&classicStore, &turnsStore);
    ASSERT_TRUE(classicStore.IsInitialised());
    ASSERT_TRUE(turnsStore.IsInitialised());
    // A purchase stays pending until it is confirmed, so the other store is looked at between the
    // two steps, while a shared request would still be visible.
    classicStore.InitiatePurchase("noads");
    EXPECT_EQ(turnsStore.Pending(), nullptr) << "the other game's dialog asks about nothing";
    classicStore.Confirm();
    // A different product from the Classic game's, so that each owned item can be traced to the
    // store that bought it.
    turnsStore.InitiatePurchase("premium");
    turnsStore.Confirm();
    EXPECT_TRUE(classicStore.IsOwned("noads"));
    EXPECT_FALSE(classicStore.IsOwned("premium"));
    EXPECT_FALSE(turnsStore.IsOwned("noads"));
    // Read after both purchases are confirmed, so a "premium" that strayed into the player's
    // folder would appear in the list, which must hold "noads" and nothing else.
    const std::map<std::string, std::string> files = Contents(folder.path);
    ASSERT_TRUE(files.contains("purchases.json"));
    std::vector<std::string> owned;
    EXPECT_TRUE(PurchaseStore::ReadOwnedList(files.at("purchases.json"), owned));
    EXPECT_EQ(owned, std::vector<std::string>{"noads"})
        << "the other game's purchase is kept in its world alone";

    LocalAdNetwork& classicAds = LocalAdNetwork::Of(classic.world());
    LocalAdNetwork& turnsAds = LocalAdNetwork::Of(turns.world());
    ASSERT_NE(&classicAds, &turnsAds);
    turnsAds.LoadInterstitial();
    ASSERT_TRUE(turnsAds.IsInterstitialReady());
    turnsAds.ShowInterstitial();
    EXPECT_EQ(turnsAds.CurrentlyShowing(), LocalAdNetwork::Showing::Interstitial);
    EXPECT_EQ(classicAds.CurrentlyShowing(), LocalAdNetwork::Showing::None);
    // Set after the advert is already showing, so it plays no part in the checks above; it only
    // tests that the switches belong to one network.
    turnsAds.switches.failShows = true;
    EXPECT_FALSE(classicAds.switches.failShows);
}

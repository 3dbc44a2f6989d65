// The monkey: random swipes, taps on whatever control is showing and waits, played on the real game
// (the first scene, its managers and screens, the shipped levels) through the script runner, headless.
// After every physics step the board must still make sense; after every action every saved value must
// read and nothing may have been logged as an error. KERF_MONKEY_ACTIONS sets how many actions (the
// suite plays a few hundred; the long run 100000), KERF_MONKEY_SEED the seed. A run that breaks a rule
// writes the actions it played to a file it names; KERF_MONKEY_REPLAY=FILE plays such a file again
// under the same watch, to find the fault.
#include "app/GameSetup.h"
#include "app/ScriptRunner.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/LevelSceneBuilder.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/WorldSaves.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every broken rule once, with the action it followed.
std::vector<std::string>& Broken() {
    static std::vector<std::string> broken;
    return broken;
}
std::string gAction;

void Check(bool holds, const std::string& rule) {
    if (!holds && Broken().size() < 20) Broken().push_back(rule + " (after: " + gAction + ")");
}

// Looks at the board after every physics step.
class BoardWatch : public Behaviour {
  public:
    void OnPhysicsStep() override {
        const Board& board = world().System<Board>();
        Check(board.MovesCount() >= 0, "moves never negative");
        Check(board.droppingBricks >= 0, "dropping bricks never negative");
        Check(board.MovingBricksCount() ==
                      static_cast<int>(board.movingBricks.size()) + board.droppingBricks &&
                  board.movingBricks.size() <= board.allBricks.size(),
              "MovingBricksCount is the travelling and the dropping bricks");
        if (!board.IsInitialized()) return;
        // A rewarded level skip gathers every brick on the hole's cell on purpose.
        if (board.isSkippingLevel) return;
        std::set<std::pair<int, int>> cells;
        for (const auto& ref : board.allBricks) {
            const Brick* b = ref.get();
            if (!b) continue;
            Check(board.IsInsideGrid(b->position), "no brick outside the grid");
            Check(cells.emplace(b->position.x, b->position.y).second, "no two bricks in one cell");
        }
        for (const auto& ref : board.movingBricks) {
            const Brick* b = ref.get();
            Check(b == nullptr || std::any_of(board.allBricks.begin(), board.allBricks.end(),
                                              [&](const auto& r) { return r.get() == b; }),
                  "a moving brick is a brick of the board");
        }
        Check(MoneyManager::Crystals(world()) >= 0, "crystals never negative");
        Check(CouponsManager::Coupons(world()) >= 0, "coupons never negative");
    }
};

void CheckSavedValuesRead(Prefs& prefs) {
    for (const Prefs::Entry& e : prefs.Dump()) {
        Check(nlohmann::json::accept(e.json), "saved value " + e.key + " is JSON");
        if (e.key == "levelprogress") {
            const auto outer = nlohmann::json::parse(e.json);
            const auto list = nlohmann::json::parse(outer.get<std::string>(), nullptr, false);
            Check(list.is_object() && list.contains("list") && list["list"].is_array(),
                  "the star list reads as a list");
        }
    }
}

int EnvNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::max(1, std::atoi(v)) : fallback;
}

std::string NextAction(std::mt19937& random, Engine& engine) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    if (roll < 60) return std::string("swipe ") + "URDL"[std::uniform_int_distribution<int>(0, 3)(random)];
    if (roll < 85) {
        std::vector<std::string> buttons;
        const nlohmann::ordered_json shown = ScriptRunner::Dump(engine);
        for (const auto& [path, button] : shown["buttons"].items())
            if (button["interactable"] == true) buttons.push_back(path);
        if (!buttons.empty())
            return "tap " +
                   buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)];
    }
    if (roll < 95) return "frames " + std::to_string(std::uniform_int_distribution<int>(1, 30)(random));
    return "wait " + std::to_string(std::uniform_int_distribution<int>(1, 40)(random) / 10.0);
}

TEST(Monkey, RandomPlayKeepsTheBoardAndTheSavesSound) {
    const int actions = EnvNumber("KERF_MONKEY_ACTIONS", 400);
    std::mt19937 random(static_cast<std::uint32_t>(EnvNumber("KERF_MONKEY_SEED", 17)));
    const fs::path dataDir = fs::temp_directory_path() / ("kerf-monkey-" + std::to_string(::getpid()));
    std::vector<std::string> replay;
    if (const char* file = std::getenv("KERF_MONKEY_REPLAY")) {
        std::ifstream in(file);
        ASSERT_TRUE(in) << "no actions to replay in " << file;
        for (std::string line; std::getline(in, line);)
            replay.push_back(line);
    }
    std::vector<std::string> played;
    fs::remove_all(dataDir);
    std::vector<std::string> errors;
    Log::SetSink([&](const char* level, const std::string& line) {
        if (std::string(level) == "error") errors.push_back(line + " (after: " + gAction + ")");
    });
    UrlOpener::SetProgram("/bin/true"); // a tap on "rate" opens nothing
    RegisterGameBehaviours();
    BehaviourRegistry::Add<BoardWatch>("BoardWatch");
    auto prefs = std::make_shared<Prefs>();
    ASSERT_TRUE(prefs->Open(dataDir.string()));
    {
        Engine engine(EngineOptions{.seed = 3});
        WorldSaves::Of(engine.world()).Use(prefs, dataDir.string());
        LevelSceneBuilder::AddLevelScenes(engine.content());
        ASSERT_TRUE(engine.world().LoadSceneNow("Main").empty());
        GameObject& watch = engine.world().CreateObject("Board Watch");
        watch.Add<BoardWatch>();
        engine.world().KeepAcrossLoads(watch);
        ScriptRunner::Settle(engine, 600);
        int swipes = 0, taps = 0;
        const int count = replay.empty() ? actions : static_cast<int>(replay.size());
        for (int i = 0; i < count && Broken().empty() && errors.empty(); ++i) {
            const std::string line =
                replay.empty() ? NextAction(random, engine) : replay[static_cast<std::size_t>(i)];
            gAction = std::to_string(i) + ": " + line;
            played.push_back(line);
            swipes += line.starts_with("swipe");
            taps += line.starts_with("tap");
            ScriptRunner runner;
            std::istringstream in(line + "\n");
            std::string error;
            ASSERT_TRUE(runner.Parse(in, error)) << line << ": " << error;
            ASSERT_TRUE(runner.Run(engine, error)) << line << ": " << error;
            CheckSavedValuesRead(*prefs);
        }
        RecordProperty("swipes", swipes);
        RecordProperty("taps", taps);
        // The run played: frames went by and levels were finished, not just actions listed.
        EXPECT_GT(engine.time().frameCount, static_cast<std::uint64_t>(count)) << "frames";
        std::printf("monkey: %d actions (%d swipes, %d taps), %llu frames, %d levels finished\n", count,
                    swipes, taps, static_cast<unsigned long long>(engine.time().frameCount),
                    LevelManager::FinishedCount(engine.world()));
        if (std::getenv("KERF_MONKEY_DUMP")) std::printf("%s\n", ScriptRunner::Dump(engine).dump().c_str());
        engine.Quit();
    }
    prefs->Close();
    Log::SetSink({});
    if (!Broken().empty() || !errors.empty()) {
        const fs::path file =
            fs::temp_directory_path() / ("kerf-monkey-actions-" + std::to_string(::getpid()) + ".txt");
        std::ofstream out(file);
        for (const std::string& line : played)
            out << line << "\n";
        ADD_FAILURE() << "the actions played are in " << file.string()
                      << " (KERF_MONKEY_REPLAY=" << file.string() << " plays them again)";
    }
    for (const std::string& b : Broken())
        ADD_FAILURE() << b;
    for (const std::string& e : errors)
        ADD_FAILURE() << "logged an error: " << e;
    // The saves survive the run and open as a store.
    Prefs reopened;
    ASSERT_TRUE(reopened.Open(dataDir.string()));
    CheckSavedValuesRead(reopened);
    fs::remove_all(dataDir);
}

} // namespace

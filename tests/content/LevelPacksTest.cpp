// Every shipped level, as the player gets it: each one loads, its stored
// solution plays to the end in the optimum the pack records (never 0; the
// game's own solver proves that optimum again for a sample), and the number
// its mode's list carries (goal, turn limit, seconds) can be met. Across each pack: enough levels,
// no level far harder than the ones just before it, and in Classic every
// idea shown alone before it is combined. The lists in scenes/Main.json
// must say exactly what the pack files say.
#include "../support/Shell.h"
#include "app/GameSetup.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "platform/content/ContentLibrary.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ---- The rules the packs are held to --------------------------------------------

// A turn-limited level allows the optimum and some room for a mistake,
// growing with the length of the solution.
int TurnLimit(int optimum) {
    return optimum + 1 + optimum / 5;
}
// A timed level allows 5 s and 2 s per move of the optimum.
int Seconds(int optimum) {
    return 5 + 2 * optimum;
}
// Whatever the rule, a timed level must leave a person who knows the way
// the bricks' own travel time plus a second per swipe.
constexpr double kSecondsPerSwipe = 1.0;
constexpr double kFrameSeconds = 1.0 / 60.0; // the headless frame the simulator runs
// No level's optimum rises more than this over the hardest of the five before it.
constexpr int kMaxRise = 3;
constexpr int kRiseWindow = 5;
constexpr int kMinWidth = 5, kMinHeight = 5, kMaxWidth = 9, kMaxHeight = 11;

// Depth: what levelgen measured with the real board and recorded in
// "measures" must meet these, and what can be replayed cheaply is replayed.
constexpr double kMaxRandomWin = 0.05;        // uniform random swipes, optimum + 2 of them
constexpr double kMaxChangingWin = 0.15;      // random swipes that change the board
constexpr double kMaxChangingWinFirst = 0.30; // ... on a chapter's first level
constexpr double kDecisionsPerSwipe = 0.75;
constexpr int kBoardsPerSwipe = 4;
constexpr double kMaxGreedyWin = 0.05; // swiping where the most bricks drop, optimum + 2 swipes
constexpr int kMaxOptimalSolutions = 2;
constexpr int kMaxLonelySwipes = 2; // counted swipes of the solution with one figure left
constexpr int kTenseCost = 3;       // extra swipes some wrong swipe on the way must cost, if none loses
constexpr double kDipBand = 0.05;   // how much easier than the one before a Classic level may be
// The solver proves the optimum again for one level in this many (and the
// first of each pack): the recorded solution is replayed for every level, and
// a full proof of every deep level would cap how deep a level may be.
constexpr int kProofSample = 4;
// Of its own pixels, what each hole, saw, spike, door, key and button shows
// from the level camera at 540 x 960 and 1080 x 1920: levelgen draws every
// level both ways and records the least share (levelgen_tests draws a sample again).
constexpr double kLeastSight = 0.7;

// The packs rebuilt under the depth rules.
const std::set<std::string>& DeepPacks() {
    static const std::set<std::string> packs = {"Classic",          "SwipeLimit",     "ButtonsAndBoosters",
                                                "BonusSwipesLimit", "BonusTimeLimit", "SpecialLevel"};
    return packs;
}

// The packs rebuilt under the rules on habits, slips and sight (greedy
// play, tension, shortest solutions, a brick held up, clean-up swipes,
// every element in view, no solution used twice, the hand on each opener).
const std::set<std::string>& HabitPacks() {
    static const std::set<std::string> packs = {};
    return packs;
}

struct ModePack {
    const char* mode; // the game mode
    int minimumLevels;
    // LevelManager field naming the scenes: names, or records {"level", "swipes"}
    // when the mode has numbers and no `numbers` field.
    const char* sceneList;
    const char* numbers; // records {"swipes"} (goals) apart from a list of names
    enum { None, Goal, Turns, Time } number;
    const char* folder; // its levels' folder under content/levels/
};

const std::vector<ModePack>& Packs() {
    static const std::vector<ModePack> packs = {
        {"Classic", 100, "classicLevelScenes", "classicLevelsGoals", ModePack::Goal, "Classic"},
        {"SwipeLimit", 30, "swipesCountPerLevel", nullptr, ModePack::Turns, "SwipeLimit"},
        {"ButtonsAndBoosters", 30, "buttonsAndBoostersScenes", nullptr, ModePack::None, "ButtonsAndBoosters"},
        {"BonusSwipesLimit", 10, "bonusLevels", nullptr, ModePack::Turns, "BonusSwipesLimit"},
        {"BonusTimeLimit", 10, "bonusTimeLimitLevels", nullptr, ModePack::Time, "BonusTimeLimit"},
        {"SpecialLevel", 6, "specialLevelScenes", nullptr, ModePack::None, "Picture"},
    };
    return packs;
}

int NumberFor(const ModePack& pack, int optimum) {
    switch (pack.number) {
    case ModePack::Goal:
        return optimum;
    case ModePack::Turns:
        return TurnLimit(optimum);
    case ModePack::Time:
        return Seconds(optimum);
    case ModePack::None:
        break;
    }
    return 0;
}

// ---- Reading the packs --------------------------------------------------------------

json ReadJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const ContentLibrary::Document doc = ContentLibrary::Parse(text.str(), path.string());
    return doc.json ? *doc.json : json();
}

struct ShippedLevel {
    std::string mode;
    int index = 0; // from 0, in play order
    std::string path;
    std::string scene;
    int optimum = 0;
    std::string solution;
    json file;
};

// Test names and failures show the file, not the bytes of the record.
void PrintTo(const ShippedLevel& level, std::ostream* out) {
    *out << level.path;
}

const ModePack& PackOf(const std::string& mode) {
    for (const ModePack& pack : Packs())
        if (mode == pack.mode) return pack;
    return Packs().front();
}

std::vector<ShippedLevel> ReadPack(const std::string& mode) {
    std::vector<fs::path> files;
    const fs::path folder = fs::path(KERF_CONTENT_DIR) / "levels" / PackOf(mode).folder;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<ShippedLevel> levels;
    for (const auto& file : files) {
        ShippedLevel level{mode, static_cast<int>(levels.size()), file.string(), "", 0, "", ReadJson(file)};
        if (level.file.is_object()) {
            level.scene = level.file.value("scene", "");
            level.optimum = level.file.value("optimum", 0);
            level.solution = level.file.value("solution", "");
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<ShippedLevel> AllShippedLevels() {
    std::vector<ShippedLevel> all;
    for (const ModePack& pack : Packs())
        for (auto& level : ReadPack(pack.mode))
            all.push_back(std::move(level));
    return all;
}

// The LevelManager fields of the first scene.
json LevelManagerFields() {
    const json scene = ReadJson(fs::path(KERF_CONTENT_DIR) / "scenes" / "Main.json");
    if (!scene.is_object()) return json();
    for (const json& object : scene.value("objects", json::array()))
        for (const json& behaviour : object.value("behaviours", json::array()))
            if (behaviour.value("type", "") == "LevelManager")
                return behaviour.value("fields", json::object());
    return json();
}

bool ListsRecords(const ModePack& pack) {
    return pack.number != ModePack::None && !pack.numbers;
}

std::vector<std::string> ListedScenes(const json& fields, const ModePack& pack) {
    if (!ListsRecords(pack)) return fields.value(pack.sceneList, std::vector<std::string>{});
    std::vector<std::string> scenes;
    for (const json& record : fields.value(pack.sceneList, json::array()))
        scenes.push_back(record.value("level", ""));
    return scenes;
}

std::vector<int> ListedNumbers(const json& fields, const ModePack& pack) {
    std::vector<int> numbers;
    for (const json& record : fields.value(ListsRecords(pack) ? pack.sceneList : pack.numbers, json::array()))
        numbers.push_back(record.value("swipes", 0));
    return numbers;
}

// The goal, turn limit or seconds the first scene lists for a scene.
std::optional<int> ListedNumber(const ModePack& pack, const std::string& scene) {
    static const json fields = LevelManagerFields();
    if (!fields.is_object() || pack.number == ModePack::None) return std::nullopt;
    const auto scenes = ListedScenes(fields, pack);
    const auto numbers = ListedNumbers(fields, pack);
    const auto it = std::find(scenes.begin(), scenes.end(), scene);
    const auto i = static_cast<std::size_t>(it - scenes.begin());
    if (it == scenes.end() || i >= numbers.size()) return std::nullopt;
    return numbers[i];
}

// ---- The game binary -------------------------------------------------------------------

// The one JSON line a kerf command prints, or null when it did not run cleanly.
json Kerf(const std::string& args) {
    const ShellRun run = RunShell(KerfBinary() + " " + args + " 2>/dev/null");
    return run.code == 0 ? json::parse(run.out, nullptr, false) : json();
}

// ---- Board features, for the order in which Classic shows them -------------------------------

std::vector<std::string> Rows(const json& file, const char* key) {
    std::vector<std::string> rows;
    for (const json& r : file.value(key, json::array()))
        rows.push_back(r.get<std::string>());
    return rows;
}

// Cells of `c` in the grid, grouped into face-joined pieces.
int Pieces(const std::vector<std::string>& rows, const std::function<bool(char)>& is) {
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    std::vector<int> seen(static_cast<std::size_t>(w * h), 0);
    int pieces = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!is(rows[y][x]) || seen[y * w + x]) continue;
            ++pieces;
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[y * w + x] = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int d = 0; d < 4; ++d) {
                    const int nx = cx + dx[d], ny = cy + dy[d];
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || !is(rows[ny][nx]))
                        continue;
                    seen[ny * w + nx] = 1;
                    stack.push_back({nx, ny});
                }
            }
        }
    return pieces;
}

int Count(const std::vector<std::string>& rows, const std::function<bool(char)>& is) {
    int n = 0;
    for (const auto& r : rows)
        n += static_cast<int>(std::count_if(r.begin(), r.end(), is));
    return n;
}

bool HasEdge(const json& file, const char* kind) {
    for (const json& e : file.value("edges", json::array()))
        if (e.value("kind", "") == kind) return true;
    return false;
}

// What a Classic level asks of the player beyond a brick and a hole.
std::set<std::string> Features(const json& file) {
    const auto floor = Rows(file, "floor"), bricks = Rows(file, "bricks");
    const auto isBrick = [](char c) { return c == 'B'; };
    std::set<std::string> f;
    if (Count(bricks, isBrick) > Pieces(bricks, isBrick)) f.insert("figures");
    if (Pieces(bricks, isBrick) > 1) f.insert("several bricks");
    if (HasEdge(file, "saw")) f.insert("saws");
    if (Pieces(floor, [](char c) { return c == 'O'; }) > 1) f.insert("several holes");
    if (HasEdge(file, "door")) f.insert("doors and keys");
    if (Count(floor, [](char c) { return c == '^' || c == '_'; }) > 0) f.insert("spikes");
    if (file.value("animateAppearance", false)) f.insert("drop-in");
    if (Count(floor, [](char c) { return std::string("LRUD123456789").find(c) != std::string::npos; }) > 0)
        f.insert("buttons");
    return f;
}

// ---- Depth --------------------------------------------------------------------------------------

// The eight one-way circles and the eight two-direction zigzags.
const std::vector<std::string>& Patterns() {
    static const std::vector<std::string> p = {"URDL", "RDLU", "DLUR", "LURD", "ULDR", "LDRU", "DRUL", "RULD",
                                               "UR",   "RU",   "UL",   "LU",   "DR",   "RD",   "DL",   "LD"};
    return p;
}

int Index(char c) {
    return static_cast<int>(std::string("URDL").find(c));
}

bool IsRotation(const std::string& s) {
    if (s.size() < 3) return false;
    const auto turn = [](char a, char b) { return (Index(b) - Index(a) + 4) % 4; };
    const int way = turn(s[0], s[1]);
    if (way != 1 && way != 3) return false;
    for (std::size_t i = 2; i < s.size(); ++i)
        if (turn(s[i - 1], s[i]) != way) return false;
    return true;
}

// The smallest spelling of a solution over every turn and mirror of the board.
std::string Canonical(const std::string& s) {
    std::string best;
    for (int turn = 0; turn < 4; ++turn)
        for (int mirror = 0; mirror < 2; ++mirror) {
            std::string t;
            for (char c : s) {
                int d = Index(c);
                if (mirror && d % 2 == 1) d = 4 - d;
                t.push_back("URDL"[(d + turn) % 4]);
            }
            if (best.empty() || t < best) best = t;
        }
    return best;
}

// The element kinds on a board that levelgen takes away one at a time.
std::set<std::string> KindsOnBoard(const json& file) {
    const auto floor = Rows(file, "floor");
    const auto any = [&](const std::string& tiles) {
        return Count(floor, [&](char c) { return tiles.find(c) != std::string::npos; }) > 0;
    };
    std::set<std::string> kinds;
    if (any("#")) kinds.insert("walls");
    if (HasEdge(file, "saw")) kinds.insert("saws");
    if (HasEdge(file, "door") || any("k")) kinds.insert("doors");
    if (any("^_")) kinds.insert("spikes");
    if (any("LRUD")) kinds.insert("buttons");
    if (any("123456789")) kinds.insert("groups");
    return kinds;
}

// Counted swipes a pattern may take: the turn limit where the mode has one, else optimum + 2.
int PatternLimit(const ModePack& pack, int optimum) {
    return pack.number == ModePack::Turns ? TurnLimit(optimum) : optimum + 2;
}

// The one-swipe lessons that open Classic are spared the pattern and random rules.
bool IsLesson(const ShippedLevel& level) {
    if (level.mode != "Classic" || level.optimum != 1) return false;
    for (const ShippedLevel& l : ReadPack("Classic")) {
        if (l.path == level.path) return true;
        if (l.optimum != 1) return false;
    }
    return false;
}

double Difficulty(const ShippedLevel& level) {
    return level.file.value("measures", json::object()).value("difficulty", 0.0);
}

// Classic's first two chapters (one brick, then several) come before the
// joined figures; a wrong swipe may cost little there, and on any
// chapter's first level, which shows its idea alone.
bool MayBeCalm(const ShippedLevel& level) {
    if (level.file.value("measures", json::object()).value("first", false)) return true;
    if (level.mode != "Classic") return false;
    for (const ShippedLevel& l : ReadPack("Classic")) {
        if (Features(l.file).contains("figures")) return false;
        if (l.path == level.path) return true;
    }
    return false;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The habits and slips levelgen measured on the real board: dropping the
// most loses, one idea (at most two shortest ways, a brick held up by
// another that later moves), no clean-up tour, and a wrong swipe that hurts
// somewhere but never on the first swipe. A board of one piece is a maze:
// there is nothing to drop first, hold up or clean up.
void ExpectHabitsLose(const ShippedLevel& level, const json& m) {
    EXPECT_LE(m.value("optimalSolutions", 99), kMaxOptimalSolutions) << level.path;
    EXPECT_FALSE(m.value("firstSwipeLoses", true)) << level.path << ": a first swipe loses the level";
    if (m.value("startPieces", 0) > 1) {
        EXPECT_LT(m.value("greedyWin", 1.0), kMaxGreedyWin) << level.path;
        EXPECT_TRUE(m.value("greedyTrap", false)) << level.path << ": dropping the most is always right";
        EXPECT_TRUE(m.value("blocker", false)) << level.path << ": no brick holds another up";
        EXPECT_LE(m.value("lonelySwipes", 99), kMaxLonelySwipes) << level.path;
    }
    if (!MayBeCalm(level)) {
        EXPECT_TRUE(m.value("losingSteps", 0) > 0 || m.value("worstCost", 0) >= kTenseCost)
            << level.path << ": no wrong swipe costs more than " << m.value("worstCost", 0);
    }
}

} // namespace

// ---- One test per shipped level ------------------------------------------------------------

class ShippedLevelTest : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(ShippedLevelTest, LoadsAndIsProvedInItsOptimum) {
    const ShippedLevel& level = GetParam();
    ContentErrors errors;
    const auto file = LevelFile::Load(level.path, errors);
    ASSERT_TRUE(file) << ToString(errors);
    EXPECT_GE(file->Width(), kMinWidth);
    EXPECT_GE(file->Height(), kMinHeight);
    EXPECT_LE(file->Width(), kMaxWidth);
    EXPECT_LE(file->Height(), kMaxHeight);
    ASSERT_GT(level.optimum, 0) << level.path << " records no optimum, or 0";
    const auto rows = [&](const char* key) { return level.file.value(key, std::vector<std::string>{}); };
    const auto floor = rows("floor"), bricks = rows("bricks");
    for (std::size_t y = 0; y < std::min(floor.size(), bricks.size()); ++y)
        for (std::size_t x = 0; x < std::min(floor[y].size(), bricks[y].size()); ++x)
            EXPECT_FALSE(floor[y][x] == 'O' && bricks[y][x] != '.')
                << level.path << ": a brick starts on the hole in row " << y + 1 << ", column " << x + 1;

    if (level.index % kProofSample == 0) {
        // Bounded by the recorded optimum: a shorter way is found, a longer one is not.
        const json solved =
            Kerf("solve " + ShellQuote(level.path) + " --max-moves " + std::to_string(level.optimum));
        ASSERT_TRUE(solved.is_object()) << "kerf solve did not answer for " << level.path;
        ASSERT_TRUE(solved.value("solvable", false)) << level.path << " is not solvable in " << level.optimum;
        EXPECT_EQ(solved.value("moves", -1), level.optimum) << level.path;
        // Of the optimal ways, the one the search names (shortest, then U < R < D < L) is the one recorded.
        EXPECT_EQ(solved.value("swipes", ""), level.solution) << level.path;
    }

    const json played = Kerf("sim " + ShellQuote(level.path) + " --swipes " + level.solution);
    ASSERT_TRUE(played.is_object()) << "kerf sim did not answer for " << level.path;
    EXPECT_EQ(played.value("status", ""), "complete") << level.path << " with " << level.solution;
    EXPECT_EQ(played.value("moves", -1), level.optimum) << level.path << " with " << level.solution;

    // The number the game plays this level with, from the first scene's lists.
    const ModePack& pack = PackOf(level.mode);
    if (pack.number == ModePack::None) return;
    const auto listed = ListedNumber(pack, level.scene);
    ASSERT_TRUE(listed) << level.scene << " is missing from " << pack.sceneList << " in scenes/Main.json";
    if (pack.number == ModePack::Goal) {
        EXPECT_EQ(*listed, level.optimum) << "the goal of " << level.scene;
    } else if (pack.number == ModePack::Turns) {
        EXPECT_GE(*listed, level.optimum) << "the turn limit of " << level.scene << " cannot be met";
    } else {
        const double travel = played.value("frames", 0) * kFrameSeconds;
        EXPECT_GE(*listed, travel + kSecondsPerSwipe * level.optimum)
            << "the seconds of " << level.scene << " cannot be met; the bricks alone travel " << travel
            << " s";
    }
}

// A level of a rebuilt pack asks for thought: no circle or zigzag wins it
// (replayed here through the game), its solution is no pure rotation, and
// what levelgen measured with the real board meets the depth rules.
TEST_P(ShippedLevelTest, AsksForThought) {
    const ShippedLevel& level = GetParam();
    if (!DeepPacks().contains(level.mode))
        GTEST_SKIP() << level.mode << " is not yet rebuilt under the depth rules";
    const json m = level.file.value("measures", json());
    ASSERT_TRUE(m.is_object()) << level.path << " records no measures; run levelgen measure";
    const ModePack& pack = PackOf(level.mode);
    const int limit = PatternLimit(pack, level.optimum);
    EXPECT_EQ(m.value("limit", -1), limit) << level.path;
    const bool lesson = IsLesson(level);
    if (!lesson) {
        EXPECT_FALSE(IsRotation(level.solution))
            << level.path << ": " << level.solution << " only turns one way";
        for (const std::string& pattern : Patterns()) {
            std::string swipes;
            while (swipes.size() < static_cast<std::size_t>(4 * limit + 8))
                swipes += pattern;
            const json played = Kerf("sim " + ShellQuote(level.path) + " --swipes " + swipes);
            ASSERT_TRUE(played.is_object()) << "kerf sim did not answer for " << level.path;
            EXPECT_FALSE(played.value("status", "") == "complete" && played.value("moves", 0) <= limit)
                << level.path << " is won by repeating " << pattern << " in " << played.value("moves", 0)
                << " moves";
        }
        EXPECT_LT(m.value("randomWin", 1.0), kMaxRandomWin) << level.path;
        const double most = m.value("first", false) ? kMaxChangingWinFirst : kMaxChangingWin;
        EXPECT_LT(m.value("changingWin", 1.0), most) << level.path;
        if (HabitPacks().contains(level.mode)) ExpectHabitsLose(level, m);
    }
    EXPECT_GE(m.value("decisions", 0), static_cast<int>(std::ceil(kDecisionsPerSwipe * level.optimum - 1e-9)))
        << level.path;
    EXPECT_GE(m.value("reachable", 0), kBoardsPerSwipe * level.optimum) << level.path;
    const json elements = m.value("elements", json::object());
    for (const std::string& kind : KindsOnBoard(level.file)) {
        ASSERT_TRUE(elements.contains(kind)) << level.path << ": the " << kind << " were not measured";
        EXPECT_TRUE(elements[kind].get<bool>())
            << level.path << ": removing the " << kind << " changes nothing";
    }
    if (HasEdge(level.file, "saw")) {
        EXPECT_TRUE(m.value("cutsJoin", false)) << level.path << ": no figure is cut";
    }
    const bool anyElement = HasEdge(level.file, "saw") || HasEdge(level.file, "door") ||
                            Count(Rows(level.file, "floor"), [](char c) { return c != '.' && c != '#'; }) > 0;
    if (anyElement && HabitPacks().contains(level.mode)) {
        EXPECT_GE(m.value("sight", 0.0), kLeastSight)
            << level.path << ": an element hides from the level camera";
    }
    if (m.contains("withoutNew")) {
        EXPECT_FALSE(m["withoutNew"].value("solvable", true))
            << level.path << " can be won without its " << m["withoutNew"].value("kind", "");
    }
}

INSTANTIATE_TEST_SUITE_P(LevelPacks, ShippedLevelTest, ::testing::ValuesIn(AllShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             return info.param.mode + "_" + fs::path(info.param.path).stem().string();
                         });

// ---- Across the packs ---------------------------------------------------------------------------

TEST(LevelPacksTest, EveryModeShipsEnoughLevels) {
    for (const ModePack& pack : Packs())
        EXPECT_GE(ReadPack(pack.mode).size(), static_cast<std::size_t>(pack.minimumLevels)) << pack.mode;
}

TEST(LevelPacksTest, SceneNamesAreUniqueAndLoadableByName) {
    RegisterGameBehaviours();
    Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1}};
    LevelSceneBuilder::AddLevelScenes(engine.content());
    std::set<std::string> scenes;
    for (const ShippedLevel& level : AllShippedLevels()) {
        EXPECT_TRUE(scenes.insert(level.scene).second)
            << level.path << " reuses scene \"" << level.scene << "\"";
        EXPECT_TRUE(engine.world().CanLoadScene(level.scene)) << level.path;
    }
}

TEST(LevelPacksTest, NoLevelIsFarHarderThanTheFiveBeforeIt) {
    for (const ModePack& pack : Packs()) {
        const auto levels = ReadPack(pack.mode);
        for (std::size_t i = 1; i < levels.size(); ++i) {
            int hardest = 0;
            for (std::size_t j = i >= kRiseWindow ? i - kRiseWindow : 0; j < i; ++j)
                hardest = std::max(hardest, levels[j].optimum);
            EXPECT_LE(levels[i].optimum, hardest + kMaxRise) << levels[i].path;
        }
    }
}

TEST(LevelPacksTest, ClassicStartsWithOneSwipeAndGetsHarder) {
    const auto levels = ReadPack("Classic");
    ASSERT_GE(levels.size(), 20u);
    EXPECT_EQ(levels.front().optimum, 1);
    const auto mean = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i)
            sum += levels[i].optimum;
        return sum / static_cast<double>(to - from);
    };
    const std::size_t tenth = levels.size() / 10;
    EXPECT_LT(mean(0, tenth), mean(levels.size() - tenth, levels.size()));
}

// Each idea first appears on a level that brings nothing else new, and
// only after the plain brick-and-hole levels.
TEST(LevelPacksTest, ClassicShowsEachIdeaAloneBeforeCombiningIt) {
    std::set<std::string> known;
    const auto levels = ReadPack("Classic");
    ASSERT_FALSE(levels.empty());
    EXPECT_TRUE(Features(levels.front().file).empty()) << "the first level is one brick and a hole";
    for (const ShippedLevel& level : levels) {
        std::vector<std::string> fresh;
        for (const std::string& f : Features(level.file))
            if (!known.contains(f)) fresh.push_back(f);
        EXPECT_LE(fresh.size(), 1u) << level.path << " brings " << fresh.size() << " new ideas at once";
        known.insert(fresh.begin(), fresh.end());
    }
    for (const char* idea : {"figures", "saws", "several holes", "doors and keys", "spikes", "drop-in"})
        EXPECT_TRUE(known.contains(idea)) << "Classic never shows " << idea;
    EXPECT_FALSE(known.contains("buttons")) << "buttons belong to their own mode";
}

TEST(LevelPacksTest, ButtonsAndBoostersLevelsAreBuiltAroundButtons) {
    for (const ShippedLevel& level : ReadPack("ButtonsAndBoosters"))
        EXPECT_TRUE(Features(level.file).contains("buttons")) << level.path;
}

TEST(LevelPacksTest, SpecialLevelsDrawWithManyBricks) {
    for (const ShippedLevel& level : ReadPack("SpecialLevel"))
        EXPECT_GE(Count(Rows(level.file, "bricks"), [](char c) { return c != '.'; }), 10) << level.path;
}

// The first scene's lists are written from the packs by `levelgen sync`.
TEST(LevelPacksTest, MainSceneListsMatchThePacks) {
    const json fields = LevelManagerFields();
    ASSERT_TRUE(fields.is_object()) << "scenes/Main.json has no LevelManager";
    for (const ModePack& pack : Packs()) {
        const auto levels = ReadPack(pack.mode);
        std::vector<std::string> scenes;
        std::vector<int> numbers;
        for (const ShippedLevel& level : levels) {
            scenes.push_back(level.scene);
            numbers.push_back(NumberFor(pack, level.optimum));
        }
        EXPECT_EQ(ListedScenes(fields, pack), scenes) << pack.sceneList;
        if (pack.number != ModePack::None) {
            EXPECT_EQ(ListedNumbers(fields, pack), numbers) << pack.sceneList;
        }
    }
}

// No two levels anywhere in the catalogue share a solution, even turned or
// mirrored (the one-swipe lessons aside).
TEST(LevelPacksTest, NoSolutionIsUsedTwice) {
    if (HabitPacks().empty()) GTEST_SKIP() << "no pack is rebuilt under the rules on habits yet";
    std::map<std::string, std::string> first;
    for (const std::string& mode : HabitPacks())
        for (const ShippedLevel& level : ReadPack(mode)) {
            if (IsLesson(level)) continue;
            const auto [at, fresh] = first.emplace(Canonical(level.solution), level.path);
            EXPECT_TRUE(fresh) << level.path << " and " << at->second << " share a solution";
        }
}

// Classic's difficulty never falls back (by more than the figure can tell)
// except on a chapter's first level and the one-swipe lessons, and the last
// tenth is harder than the first.
TEST(LevelPacksTest, ClassicClimbsWithADipOnlyAtAChaptersFirstLevel) {
    if (!HabitPacks().contains("Classic")) GTEST_SKIP();
    const auto levels = ReadPack("Classic");
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const json m = levels[i].file.value("measures", json::object());
        if (m.value("first", false) || IsLesson(levels[i])) continue;
        EXPECT_GE(Difficulty(levels[i]), (1 - kDipBand) * Difficulty(levels[i - 1]))
            << levels[i].path << " is easier than the level before it";
    }
    std::vector<double> first, last;
    for (std::size_t i = 0; i < levels.size() / 10; ++i)
        first.push_back(Difficulty(levels[i])), last.push_back(Difficulty(levels[levels.size() - 1 - i]));
    EXPECT_LT(Median(first), Median(last));
}

// A chapter of Classic opens on a level that cannot be won without its idea.
TEST(LevelPacksTest, ClassicChaptersOpenOnALevelThatNeedsTheirIdea) {
    if (!DeepPacks().contains("Classic")) GTEST_SKIP();
    const std::map<std::string, std::string> taught = {
        {"saws", "saws"}, {"doors and keys", "doors"}, {"spikes", "spikes"}};
    std::set<std::string> known;
    for (const ShippedLevel& level : ReadPack("Classic"))
        for (const std::string& f : Features(level.file)) {
            if (!known.insert(f).second || !taught.contains(f)) continue;
            const json without = level.file.value("measures", json::object()).value("withoutNew", json());
            ASSERT_TRUE(without.is_object())
                << level.path << " opens " << f << " but was not tried without it";
            EXPECT_EQ(without.value("kind", ""), taught.at(f)) << level.path;
            EXPECT_FALSE(without.value("solvable", true)) << level.path << " can be won without its " << f;
        }
}

// The tutorial hand's gestures as swipe letters: [1, 0] is R, [0, 1] is U.
std::string TutorialSwipes(const json& file) {
    std::string swipes;
    for (const json& d : file.value("tutorial", json::object()).value("directions", json::array()))
        if (d.is_array() && d.size() == 2)
            swipes += d[0].get<double>() > 0   ? 'R'
                      : d[0].get<double>() < 0 ? 'L'
                      : d[1].get<double>() > 0 ? 'U'
                                               : 'D';
    return swipes;
}

// Each mechanic is taught once: the level that brings it in has the
// tutorial hand swipe its whole solution, and no later level of the pack
// shows the hand again for it.
TEST(LevelPacksTest, EachMechanicIsTaughtOnceByTheHand) {
    struct Taught {
        const char* mode;
        std::vector<std::string> ideas;
    };
    const auto groups = [](const json& file) {
        return Count(Rows(file, "floor"), [](char c) { return c >= '1' && c <= '9'; }) > 0;
    };
    if (HabitPacks().empty()) GTEST_SKIP() << "no pack is rebuilt under the rules on habits yet";
    for (const Taught& t : {Taught{"Classic", {"figures", "saws", "doors and keys", "spikes"}},
                            Taught{"ButtonsAndBoosters", {"buttons", "groups"}}}) {
        if (!HabitPacks().contains(t.mode)) continue;
        std::set<std::string> known;
        for (const ShippedLevel& level : ReadPack(t.mode)) {
            std::set<std::string> features = Features(level.file);
            if (groups(level.file)) features.insert("groups");
            bool brings = false;
            for (const std::string& idea : t.ideas)
                if (features.contains(idea) && known.insert(idea).second) brings = true;
            if (brings) {
                EXPECT_EQ(TutorialSwipes(level.file), level.solution)
                    << level.path << " brings in an idea without the hand showing it";
            } else if (level.optimum > 1) {
                EXPECT_EQ(TutorialSwipes(level.file), "") << level.path << " shows the hand again";
            }
        }
        EXPECT_EQ(known.size(), t.ideas.size()) << t.mode;
    }
}

// A challenge comes after every ten Classic levels from the twentieth: it
// is no easier than the median of the ten levels before it.
TEST(LevelPacksTest, ChallengesAreNoEasierThanTheLevelsTheyInterrupt) {
    if (!DeepPacks().contains("Classic")) GTEST_SKIP();
    const auto classic = ReadPack("Classic");
    for (const char* mode : {"BonusSwipesLimit", "BonusTimeLimit", "SpecialLevel"}) {
        if (!HabitPacks().contains(mode)) continue;
        const auto challenges = ReadPack(mode);
        for (std::size_t i = 0; i < challenges.size(); ++i) {
            const std::size_t end = std::min(classic.size(), 10 * (i + 2)), begin = end >= 10 ? end - 10 : 0;
            std::vector<double> before;
            for (std::size_t k = begin; k < end; ++k)
                before.push_back(Difficulty(classic[k]));
            EXPECT_GE(Difficulty(challenges[i]), Median(before))
                << challenges[i].path << " is easier than Classic " << begin + 1 << "-" << end;
        }
    }
}

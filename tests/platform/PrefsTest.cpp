#include "platform/storage/Prefs.h"
#include "platform/storage/PrefsTransaction.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Value = std::variant<int, float, std::string>;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void Set(Prefs& prefs, const std::string& key, const Value& value) {
    if (const int* i = std::get_if<int>(&value))
        prefs.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        prefs.SetFloat(key, *f);
    else
        prefs.SetString(key, std::get<std::string>(value));
}

// Reads the key back with the getter of the value's own type and a fallback that can never match.
Value Get(Prefs& prefs, const std::string& key, const Value& like) {
    if (std::holds_alternative<int>(like)) return prefs.GetInt(key, std::get<int>(like) ^ 0x5a5a);
    if (std::holds_alternative<float>(like)) return prefs.GetFloat(key, -123.25f);
    return prefs.GetString(key, "\x01"
                                "fallback");
}

// Runs SQL on a file directly, to make stores this game never writes itself.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

class PrefsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kerf-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Log::SetSink([this](const char* level, const std::string& line) { log_.emplace_back(level, line); });
    }
    void TearDown() override {
        prefs.Close();
        Log::SetSink({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path StoreFile() const { return dir_ / "prefs.sqlite"; }

    bool Reopen() {
        prefs.Close();
        return prefs.Open(dir_.string());
    }

    std::vector<std::string> Lines(const std::string& level) const {
        std::vector<std::string> lines;
        for (const auto& [l, line] : log_)
            if (l == level) lines.push_back(line);
        return lines;
    }

    std::vector<fs::path> KeptFiles() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm") && !name.ends_with("-journal"))
                kept.push_back(entry.path());
        }
        return kept;
    }

    Prefs prefs;
    fs::path dir_;
    std::vector<std::pair<std::string, std::string>> log_;
};

TEST_F(PrefsFileTest, ValuesSurviveCloseAndReopen) {
    const std::vector<std::pair<std::string, Value>> values = {
        {"zero", 0},
        {"crystals", 1250},
        {"negative", -7},
        {"intMin", INT_MIN},
        {"intMax", INT_MAX},
        {"freeskinprogress", 0.1f},
        {"negativeFloat", -2.5e-7f},
        {"hugeFloat", 3.0e38f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"levelprogress", std::string("[3,2,0,1]")},
        {"empty", std::string()},
        {"quotes and 'sql'", std::string("x'); DROP TABLE prefs; --")},
        {"utf8", std::string("\xc3\xa9t\xc3\xa9 \xe2\x9c\x93")},
        {"embeddedNul", std::string("a\0b", 3)},
    };
    ASSERT_TRUE(prefs.Open(dir_.string()));
    for (const auto& [key, value] : values)
        Set(prefs, key, value);
    ASSERT_TRUE(Reopen());
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(Get(prefs, key, value), value) << key;
    }
    EXPECT_TRUE(log_.empty());
}

TEST_F(PrefsFileTest, NanFloatSurvivesReopen) {
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 1.0f)));
}

TEST_F(PrefsFileTest, OverwriteKeepsOneValuePerKey) {
    ASSERT_TRUE(prefs.Open(dir_.string()));
    for (int i = 0; i < 5; ++i)
        prefs.SetInt("crystals", i);
    prefs.SetString("crystals", "now a string");
    ASSERT_TRUE(Reopen());
    const auto entries = prefs.Dump();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, "string");
    EXPECT_EQ(prefs.GetString("crystals"), "now a string");
}

// A getter answers only for a key stored with its own type; anything else, or nothing, is the fallback.
TEST(PrefsTypes, ReadOfAnotherTypeOrMissingKeyGivesFallback) {
    Prefs prefs;
    struct Case {
        const char* name;
        Value stored;
        bool present;
    };
    const Case cases[] = {
        {"int", 42, true},
        {"float", 1.5f, true},
        {"string", std::string("12"), true},
        {"missing", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.OpenInMemory();
        if (c.present) Set(prefs, "key", c.stored);
        EXPECT_EQ(prefs.HasKey("key"), c.present);
        const bool isInt = c.present && std::holds_alternative<int>(c.stored);
        const bool isFloat = c.present && std::holds_alternative<float>(c.stored);
        const bool isString = c.present && std::holds_alternative<std::string>(c.stored);
        EXPECT_EQ(prefs.GetInt("key", -9), isInt ? 42 : -9);
        EXPECT_EQ(prefs.GetFloat("key", -9.5f), isFloat ? 1.5f : -9.5f);
        EXPECT_EQ(prefs.GetString("key", "fb"), isString ? "12" : "fb");
        EXPECT_EQ(prefs.GetInt("key"), isInt ? 42 : 0); // the default fallbacks
        EXPECT_EQ(prefs.GetFloat("key"), isFloat ? 1.5f : 0.0f);
        EXPECT_EQ(prefs.GetString("key"), isString ? "12" : "");
    }
    prefs.Close();
}

// Another program may have put a number in the store that no int holds; it must not wrap into range.
TEST_F(PrefsFileTest, StoredNumberOutsideTheIntRangeReadsAsTheFallback) {
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.Close();
    RunSql(StoreFile(), "INSERT INTO prefs VALUES ('wide', 'int', 4294967301), ('low', 'int', -2147483649), "
                        "('max', 'int', 2147483647);");
    ASSERT_TRUE(prefs.Open(dir_.string()));
    EXPECT_EQ(prefs.GetInt("wide", -7), -7);
    EXPECT_EQ(prefs.GetInt("low", -7), -7);
    EXPECT_EQ(prefs.GetInt("max", -7), INT_MAX);
}

TEST(PrefsTypes, SettingAnotherTypeReplacesTheType) {
    Prefs prefs;
    prefs.OpenInMemory();
    prefs.SetFloat("k", 2.5f);
    prefs.SetInt("k", 3);
    EXPECT_EQ(prefs.GetInt("k", 0), 3);
    EXPECT_EQ(prefs.GetFloat("k", -1.0f), -1.0f);
    prefs.Close();
}

TEST(PrefsInMemory, ForgetsOnCloseAndServesBeforeAnyOpen) {
    Prefs prefs;
    prefs.Close();
    prefs.SetInt("premium", 1); // no store opened yet: the call still lands somewhere
    EXPECT_EQ(prefs.GetInt("premium", 0), 1);
    prefs.Close();
    prefs.OpenInMemory();
    EXPECT_FALSE(prefs.HasKey("premium"));
    prefs.Close();
}

TEST_F(PrefsFileTest, DeletesAreCommittedLikeWrites) {
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.SetInt("noads", 1);
    prefs.SetInt("skipsCount", 3);
    prefs.SetString("skins", "[-1]");
    prefs.DeleteKey("noads");
    prefs.DeleteKey("never set");
    ASSERT_TRUE(Reopen());
    EXPECT_FALSE(prefs.HasKey("noads"));
    EXPECT_EQ(prefs.GetInt("noads", 5), 5);
    EXPECT_EQ(prefs.GetInt("skipsCount"), 3);
    EXPECT_TRUE(prefs.HasKey("skins"));

    prefs.DeleteAll();
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(prefs.Dump().empty());
    prefs.SetInt("afterDeleteAll", 1); // the store still takes writes
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(prefs.GetInt("afterDeleteAll"), 1);
}

TEST(PrefsDump, ListsEveryKeyInOrderAsJsonText) {
    Prefs prefs;
    prefs.OpenInMemory();
    prefs.SetString("c", "say \"hi\"\n");
    prefs.SetInt("a", -3);
    prefs.SetFloat("b", 0.1f);
    prefs.SetFloat("d", std::numeric_limits<float>::quiet_NaN());
    prefs.SetString("e", "\xff bad utf8");
    const auto entries = prefs.Dump();
    prefs.Close();

    struct Expected {
        const char* key;
        const char* type;
        const char* json;
    };
    const Expected expected[] = {
        {"a", "int", "-3"},
        {"b", "float", "0.1"},
        {"c", "string", R"("say \"hi\"\n")"},
        {"d", "float", "null"},
        {"e", "string", "\"\xef\xbf\xbd bad utf8\""},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].type, expected[i].type);
        EXPECT_EQ(entries[i].json, expected[i].json);
        EXPECT_TRUE(nlohmann::json::accept(entries[i].json)) << entries[i].json;
    }
}

// Each case leaves a file in the store's place that must not be trusted.
struct Damage {
    const char* name;
    void (*make)(const fs::path& store);
    bool withWal;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void MakeGarbage(const fs::path& store) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>((i * 7919 + 13) % 251);
    WriteBytes(store, bytes);
}

void MakeTruncated(const fs::path& store) {
    // Enough values to spread over many pages, so losing the second half loses pages the root still
    // points to. One transaction keeps the setup quick.
    ASSERT_TRUE(Prefs().Open(store.parent_path().string()));
    RunSql(store, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                  "INSERT INTO prefs SELECT 'key' || i, 'string', hex(randomblob(100)) FROM n;");
    fs::resize_file(store, fs::file_size(store) / 2);
}

void MakeHeaderOnly(const fs::path& store) {
    MakeTruncated(store);
    fs::resize_file(store, 100);
}

void MakeOtherTable(const fs::path& store) {
    RunSql(store, "CREATE TABLE scores (name TEXT, points INT);");
}

void MakeWrongColumns(const fs::path& store) {
    RunSql(store, "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('crystals', '5');");
}

void MakeMissingPrimaryKey(const fs::path& store) {
    RunSql(store, "CREATE TABLE prefs (key TEXT NOT NULL, type TEXT NOT NULL, value);");
}

class PrefsDamagedFileTest : public PrefsFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamagedFileTest, IsKeptAsideReportedOnceAndReplaced) {
    GetParam().make(StoreFile());
    if (GetParam().withWal) WriteBytes(fs::path(StoreFile().string() + "-wal"), "not a journal");
    const std::string original = ReadBytes(StoreFile());
    log_.clear();

    EXPECT_TRUE(prefs.Open(dir_.string()));

    const auto kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u);
    // Compared as a whole so a mismatch does not print kilobytes of pages.
    EXPECT_TRUE(ReadBytes(kept[0]) == original) << "the kept file was changed";
    if (GetParam().withWal) {
        EXPECT_EQ(ReadBytes(kept[0].string() + "-wal"), "not a journal");
    }
    const auto warnings = Lines("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(kept[0].string()), std::string::npos) << warnings[0];
    EXPECT_TRUE(Lines("error").empty());

    EXPECT_TRUE(prefs.Dump().empty());
    prefs.SetInt("crystals", 77);
    EXPECT_TRUE(Reopen());
    EXPECT_EQ(prefs.GetInt("crystals"), 77);
    EXPECT_EQ(Lines("warning").size(), 1u);
    EXPECT_EQ(KeptFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsDamagedFileTest,
                         ::testing::Values(Damage{"Garbage", MakeGarbage, false},
                                           Damage{"GarbageWithJournal", MakeGarbage, true},
                                           Damage{"TruncatedToHalf", MakeTruncated, false},
                                           Damage{"TruncatedToHeader", MakeHeaderOnly, false},
                                           Damage{"OtherTable", MakeOtherTable, false},
                                           Damage{"WrongColumns", MakeWrongColumns, false},
                                           Damage{"MissingPrimaryKey", MakeMissingPrimaryKey, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, EmptyFileIsANewStoreNotADamagedOne) {
    WriteBytes(StoreFile(), "");
    EXPECT_TRUE(prefs.Open(dir_.string()));
    prefs.SetInt("k", 1);
    EXPECT_TRUE(KeptFiles().empty());
    EXPECT_TRUE(log_.empty());
}

TEST_F(PrefsFileTest, SecondDamageInTheSameSecondKeepsBothFiles) {
    WriteBytes(StoreFile(), std::string(3000, 'x'));
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.Close();
    WriteBytes(StoreFile(), std::string(3000, 'y'));
    ASSERT_TRUE(prefs.Open(dir_.string()));

    std::vector<std::string> contents;
    for (const auto& file : KeptFiles())
        contents.push_back(ReadBytes(file));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(3000, 'x'), std::string(3000, 'y')}));
    EXPECT_EQ(Lines("warning").size(), 2u);
}

TEST_F(PrefsFileTest, FolderThatCannotHoldAStoreFallsBackToMemory) {
    const fs::path notAFolder = dir_ / "plain-file";
    WriteBytes(notAFolder, "occupied");
    EXPECT_FALSE(prefs.Open(notAFolder.string()));
    EXPECT_EQ(Lines("error").size(), 1u);
    EXPECT_EQ(ReadBytes(notAFolder), "occupied");
    prefs.SetInt("crystals", 5);
    EXPECT_EQ(prefs.GetInt("crystals"), 5);
}

// Damage done by someone else while the store is open is found by the next call, which then lands on the
// fresh store that replaces the damaged one.
TEST_F(PrefsFileTest, SetterLandsWhenTheOpenStoreIsFoundDamaged) {
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.SetInt("before", 1);
    ASSERT_TRUE(Reopen()); // closing moved every page into the main file
    {
        // The table's first page overwritten in place; a commit elsewhere makes our connection read it again.
        std::fstream file(StoreFile(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(4096);
        file << std::string(4096, '\x5a');
    }
    RunSql(StoreFile(), "PRAGMA user_version = 5;");
    prefs.SetInt("crystals", 450);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(prefs.GetInt("crystals", -1), 450);
    EXPECT_EQ(KeptFiles().size(), 1u);
}

TEST_F(PrefsFileTest, ASaveProblemIsHeldUntilTheNextOpen) {
    struct Case {
        const char* name;
        bool (*open)(Prefs& prefs, const fs::path& dir);
        bool problem;
    };
    const Case cases[] = {
        {"a writable folder", [](Prefs& prefs, const fs::path& dir) { return prefs.Open(dir.string()); },
         false},
        {"a plain file as the folder",
         [](Prefs& prefs, const fs::path& dir) {
             WriteBytes(dir / "plain-file", "occupied");
             return prefs.Open((dir / "plain-file").string());
         },
         true},
        {"a folder where the store goes",
         [](Prefs& prefs, const fs::path& dir) {
             fs::create_directories(dir / "nested" / "prefs.sqlite");
             return prefs.Open((dir / "nested").string());
         },
         true},
        {"a store opened to read only",
         [](Prefs& prefs, const fs::path& dir) {
             std::string error;
             return prefs.OpenReadOnly(dir.string(), error);
         },
         true}, // its first write fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(prefs, dir_);
        prefs.SetInt("crystals", 10);
        EXPECT_EQ(!prefs.SaveProblem().empty(), c.problem) << prefs.SaveProblem();
        prefs.Close();
    }
    prefs.OpenInMemory(); // chosen on purpose: nothing is promised, nothing is reported
    prefs.SetInt("crystals", 10);
    EXPECT_TRUE(prefs.SaveProblem().empty());
}

TEST_F(PrefsFileTest, ReadOnlyOpenChangesNothing) {
    // No store yet: an empty answer, and no folder or file made for it.
    std::string error;
    EXPECT_TRUE(prefs.OpenReadOnly((dir_ / "never-played").string(), error)) << error;
    EXPECT_TRUE(prefs.Dump().empty());
    EXPECT_FALSE(fs::exists(dir_ / "never-played"));

    // A store another connection keeps open for writing is read as it stands.
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.SetInt("crystals", 120);
    prefs.Close();
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(writer, "INSERT INTO prefs VALUES ('coupons', 'int', 2)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_TRUE(prefs.OpenReadOnly(dir_.string(), error)) << error;
    EXPECT_EQ(prefs.GetInt("crystals"), 120);
    EXPECT_EQ(prefs.GetInt("coupons"), 2);
    prefs.Close();
    sqlite3_close(writer);

    // A damaged store is reported, and left where and as it is: repairs are for the game.
    MakeGarbage(StoreFile());
    const std::string damaged = ReadBytes(StoreFile());
    EXPECT_FALSE(prefs.OpenReadOnly(dir_.string(), error));
    EXPECT_NE(error.find(StoreFile().string()), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(StoreFile()), damaged);
    EXPECT_TRUE(KeptFiles().empty());
}

// Each writer adds one at a time from its own process; a read and a write apart would lose some.
TEST_F(PrefsFileTest, UpdatesFromTwoProcessesAddUpInOneTransactionEach) {
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.SetInt("crystals", 0);
    prefs.SetString("log", "");
    prefs.Close();
    constexpr int kEach = 60;
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prefs.Open(dir_.string());
            for (int i = 0; i < kEach; ++i) {
                prefs.UpdateInt("crystals", 0, [](int stored) { return stored + 1; });
                prefs.UpdateString("log", "", [](const std::string& stored) { return stored + "x"; });
            }
            prefs.Close();
            _exit(prefs.SaveProblem().empty() ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(prefs.Open(dir_.string()));
    EXPECT_EQ(prefs.GetInt("crystals"), 2 * kEach);
    EXPECT_EQ(prefs.GetString("log"), std::string(2 * kEach, 'x'));
    // The value goes in as the change gives it, and the change sees the fallback on a missing key.
    EXPECT_EQ(prefs.UpdateInt("fresh", 7, [](int stored) { return stored * 3; }), 21);
    EXPECT_EQ(prefs.GetInt("fresh"), 21);
}

// Reads the child's reports of committed values until the deadline (or the first report, when asked),
// keeping the latest.
int DrainReports(int fd, std::chrono::steady_clock::time_point deadline, std::string& pending, int last,
                 bool untilFirst = false) {
    while (!(untilFirst && last > 0)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) return last;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return last;
        pending.append(buffer, n);
        const size_t whole = pending.size() / sizeof(int) * sizeof(int);
        if (whole > 0) std::memcpy(&last, pending.data() + whole - sizeof(int), sizeof(int));
        pending.erase(0, whole);
    }
    return last;
}

[[noreturn]] void WriteCounterForever(const std::string& dir, int reportFd) {
    Prefs prefs;
    prefs.Open(dir);
    for (int i = 1;; ++i) {
        prefs.SetInt("counter", i);
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
}

// The writer carries on from what the store holds; each step commits three values in order and then
// reports the step, so a kill can fall between any two of them.
[[noreturn]] void WriteStepsForever(const std::string& dir, int reportFd) {
    Prefs prefs;
    prefs.Open(dir);
    for (int i = prefs.GetInt("counter", 0) + 1;; ++i) {
        prefs.SetInt("counter", i);
        prefs.SetString("text", "step " + std::to_string(i));
        prefs.UpdateInt("sum", 0, [](int stored) { return stored + 1; });
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
}

// Many kills at random moments of a write. The count is KERF_KILL_ROUNDS (1000 by default); a longer
// run sets it higher.
TEST_F(PrefsFileTest, AThousandKillsLoseNothingCommittedAndLeaveAReadableStore) {
    const char* env = std::getenv("KERF_KILL_ROUNDS");
    const int rounds = env ? std::max(1, std::atoi(env)) : 1000;
    std::mt19937 random(20261224);
    int last = 0, lastText = 0, lastSum = 0;
    for (int round = 0; round < rounds; ++round) {
        prefs.Close(); // no connection may cross the fork
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteStepsForever(dir_.string(), fds[1]);
        }
        close(fds[1]);
        // Kill somewhere in the first few milliseconds: while opening, or in the middle of any write.
        usleep(std::uniform_int_distribution<int>(0, 6000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string pending;
        last =
            DrainReports(fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(1), pending, last);
        close(fds[0]);

        ASSERT_TRUE(prefs.Open(dir_.string())) << "round " << round;
        const int counter = prefs.GetInt("counter", 0);
        ASSERT_GE(counter, last) << "round " << round << ": a reported step was lost";
        ASSERT_LE(counter, last + 1) << "round " << round;
        // Values land in the order they were set and never go back: the text and the sum may trail the
        // counter (a kill between them), never lead it.
        const std::string text = prefs.GetString("text", "step 0");
        const int textStep = std::atoi(text.c_str() + 5);
        ASSERT_TRUE(textStep <= counter && textStep >= lastText) << "round " << round << ": " << text;
        const int sum = prefs.GetInt("sum", 0);
        ASSERT_TRUE(sum <= textStep && sum >= lastSum) << "round " << round << ": sum " << sum;
        lastText = textStep;
        lastSum = sum;
        ASSERT_TRUE(KeptFiles().empty()) << "round " << round << ": the store was found damaged";
        last = counter;
    }
    EXPECT_GT(last, 0) << "no step was ever committed: the kills came too early to test anything";
    EXPECT_TRUE(Lines("warning").empty());
}

TEST_F(PrefsFileTest, KilledWriterLosesNoCommittedValue) {
    using namespace std::chrono_literals;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        prefs.Close(); // no connection may cross the fork
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteCounterForever(dir_.string(), fds[1]);
        }
        close(fds[1]);
        std::string pending;
        // Wait for the first commit, then let it run a different while each round so the kill lands at
        // different points of a write.
        int last = DrainReports(fds[0], std::chrono::steady_clock::now() + 2s, pending, 0, true);
        const auto runFor = 15ms + round * 40ms;
        last = DrainReports(fds[0], std::chrono::steady_clock::now() + runFor, pending, last);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        last = DrainReports(fds[0], std::chrono::steady_clock::now() + 1s, pending, last);
        close(fds[0]);
        ASSERT_GT(last, 0) << "the writer never reported a commit";

        ASSERT_TRUE(prefs.Open(dir_.string()));
        const int stored = prefs.GetInt("counter", -1);
        EXPECT_GE(stored, last);
        EXPECT_LE(stored, last + 1); // it may have committed one more before it could report it
        EXPECT_TRUE(KeptFiles().empty());
    }
    EXPECT_TRUE(Lines("warning").empty());
}

// A writer killed inside a group: nothing of the group is on the file, and what was committed before stays.
TEST_F(PrefsFileTest, AGroupLandsWholeOrNotAtAll) {
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "group ended" : "killed inside the group");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        prefs.Close(); // no connection may cross the fork
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            prefs.Open(dir_.string());
            prefs.SetInt("crystals", 1000);
            {
                PrefsTransaction spend(prefs);
                prefs.UpdateInt("crystals", 0, [](int held) { return held - 500; });
                {
                    PrefsTransaction nested(prefs); // joins the outer group, commits nothing of its own
                    prefs.SetString("skins", "{\"ids\":[-1,3]}");
                }
                if (!finish) {
                    if (write(ready[1], "k", 1) != 1) _exit(2);
                    pause();
                }
            }
            if (write(ready[1], "d", 1) != 1) _exit(2);
            pause();
        }
        close(ready[1]);
        char step = 0;
        ASSERT_EQ(read(ready[0], &step, 1), 1);
        close(ready[0]);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(prefs.Open(dir_.string()));
        EXPECT_EQ(prefs.GetInt("crystals"), finish ? 500 : 1000);
        EXPECT_EQ(prefs.HasKey("skins"), finish);
        EXPECT_TRUE(KeptFiles().empty());
    }
}

TEST_F(PrefsFileTest, InsideAGroupReadsSeeItsValuesAndOthersDoNot) {
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.SetInt("crystals", 100);
    PrefsTransaction group(prefs);
    prefs.SetInt("crystals", 40);
    EXPECT_EQ(prefs.UpdateInt("crystals", 0, [](int held) { return held + 2; }), 42);
    EXPECT_EQ(prefs.GetInt("crystals"), 42);
    // Another connection (a `kerf prefs` beside the game) still sees the value before the group.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(StoreFile().c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'crystals'", -1, &query, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(query, 0), 100);
    sqlite3_finalize(query);
    sqlite3_close(other);
}

TEST_F(PrefsFileTest, ADamagedValueIsCopiedAsItIsReplaced) {
    ASSERT_TRUE(prefs.Open(dir_.string()));
    prefs.SetString("levelprogress", "{\"list\":[3,");
    const std::string first = prefs.ReplaceDamagedValue("levelprogress", "star list", "{\"list\":[]}");
    EXPECT_TRUE(first.starts_with("levelprogress.corrupt-")) << first;
    EXPECT_EQ(prefs.GetString(first), "{\"list\":[3,");
    EXPECT_EQ(prefs.GetString("levelprogress"), "{\"list\":[]}");
    prefs.SetString("levelprogress", "[]");
    const std::string second = prefs.ReplaceDamagedValue("levelprogress", "star list", "{\"list\":[]}");
    EXPECT_NE(first, second) << "a second copy in the same second keeps the first";
    EXPECT_EQ(prefs.GetString(second), "[]");
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(prefs.GetString(first), "{\"list\":[3,");
    ASSERT_EQ(Lines("warning").size(), 2u);
    EXPECT_NE(Lines("warning")[0].find(first), std::string::npos) << Lines("warning")[0];
}
} // namespace

// The files the game keeps in its data folder besides the preference store: the owned purchases, the
// lock and the event logs, when they are damaged, cannot be written, are folders, or are links to files
// outside the folder.
#include "../board/KerfCommand.h"
#include "../support/Strace.h"

#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataFolderFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kerf-files-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(Data());
        fs::create_directories(Outside());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Data() const { return root_ / "data"; }
    fs::path Outside() const { return root_ / "outside"; }

    // `prefix` goes before the game, as Kerf's does.
    CommandRun Script(const std::string& text, const std::string& prefix = "") const {
        const fs::path file = root_ / "script.txt";
        std::ofstream(file) << text;
        return Kerf("script " + ShellQuote(file.string()) + " --data-dir " + ShellQuote(Data().string()),
                    prefix);
    }
    CommandRun Buy(const std::string& id, const std::string& prefix = "") const {
        return Script("frames 5\npurchase " + id + "\nframes 5\n", prefix);
    }

    int Crystals() const {
        const CommandRun run = Kerf("prefs --data-dir " + ShellQuote(Data().string()));
        return nlohmann::json::parse(run.out, nullptr, false).value("crystals", 0);
    }

    std::vector<fs::path> KeptAside(const std::string& name) const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(Data()))
            if (entry.path().filename().string().starts_with(name + ".corrupt-"))
                kept.push_back(entry.path());
        return kept;
    }

    fs::path root_;
};

TEST_F(DataFolderFilesTest, ADamagedPurchaseFileIsKeptAsideAndNothingIsSoldOrPaidTwice) {
    ASSERT_EQ(Buy("premium").exitCode, 0);
    ASSERT_EQ(Buy("noads").exitCode, 0);
    const int paid = Crystals();
    ASSERT_EQ(paid, 3000);
    // One trailing comma.
    std::ofstream(Data() / "purchases.json") << R"({"owned": ["premium", "noads"],})";
    const std::string damaged = ReadText(Data() / "purchases.json");

    const CommandRun again =
        Script("frames 5\npurchase premium\nframes 5\npurchase crystals_500\nframes 5\n");
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_THAT(again.err, HasSubstr("the store did not ask about it")) << "premium is still owned";
    EXPECT_EQ(Crystals(), paid + 500) << "only the crystal pack is paid";
    const auto kept = KeptAside("purchases.json");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadText(kept[0]), damaged);
    EXPECT_THAT(again.err, HasSubstr("kept it as " + kept[0].string()));
    const nlohmann::json owned = nlohmann::json::parse(ReadText(Data() / "purchases.json"));
    EXPECT_EQ(owned["owned"], (nlohmann::json{"premium", "noads"})) << "both come back from what was paid";
}

// A purchase that cannot be kept is an unsaved save like any other: said, and exit 4, never an abort.
TEST_F(DataFolderFilesTest, APurchaseFileThatCannotBeWrittenOrReadExitsFour) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string prefix;
    };
    const auto nothing = [](const fs::path&) {};
    const std::vector<Case> cases = {
        {"temporary is a folder",
         [](const fs::path& d) { fs::create_directories(d / "purchases.json.tmp" / "x"); }, ""},
        {"file is a folder", [](const fs::path& d) { fs::create_directories(d / "purchases.json"); }, ""},
        // The store syncs with fdatasync; fsync is the purchase file's alone.
        {"disk full", nothing, UnderStrace("-o /dev/null -e trace=fsync -e inject=fsync:error=ENOSPC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        fs::create_directories(Data());
        c.make(Data());
        const CommandRun run = Buy("noads", c.prefix);
        EXPECT_EQ(run.exitCode, 4) << run.err;
        EXPECT_THAT(run.err, HasSubstr("purchases cannot be kept"));
        EXPECT_THAT(run.err, HasSubstr("purchases.json"));
        EXPECT_FALSE(fs::exists(Data() / "purchases.json.tmp") &&
                     !fs::is_directory(Data() / "purchases.json.tmp"))
            << "no half-written temporary is left";
    }
}

// Nothing outside the data folder is written through a link in it: the link is replaced, refused or left
// alone, and its target keeps its bytes.
TEST_F(DataFolderFilesTest, LinksInTheDataFolderNeverWriteTheirTargets) {
    struct Case {
        const char* link;
        int exitCode;
    };
    for (const Case& c :
         {Case{"purchases.json.tmp", 0}, Case{"purchases.json", 0}, Case{"kerf.lock", 4},
          Case{"events/app-events.jsonl", 0}, Case{"prefs.sqlite", 4}, Case{"prefs.sqlite-wal", 0}}) {
        SCOPED_TRACE(c.link);
        fs::remove_all(Data());
        fs::create_directories(Data() / "events");
        const fs::path target = Outside() / "precious.txt";
        std::ofstream(target) << R"({"owned": []})";
        fs::create_symlink(target, Data() / c.link);
        const CommandRun run = Buy("noads");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode != 0) {
            EXPECT_THAT(run.err, HasSubstr("symbolic link"));
        }
        EXPECT_EQ(ReadText(target), R"({"owned": []})");
    }
}

// Deleting the lock file while a game runs must not let a second one in.
TEST_F(DataFolderFilesTest, ASecondGameIsKeptOutAfterTheLockFileIsDeleted) {
    std::string error;
    auto held = DataFolderLock::Acquire(Data().string(), DataFolderLock::Wait::No, error);
    ASSERT_TRUE(held) << error;
    fs::remove(Data() / DataFolderLock::kFileName);
    const CommandRun run = Buy("noads");
    EXPECT_EQ(run.exitCode, 5) << run.err;
    EXPECT_THAT(run.err, HasSubstr("in use by another Kerf"));
    held.reset();
    EXPECT_EQ(Buy("noads").exitCode, 0);
}

} // namespace

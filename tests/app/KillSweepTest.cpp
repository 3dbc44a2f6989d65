// A spend and what it buys survive a kill together. One run of `kerf script` is traced to count the
// system calls that write (to the store, its journal, the purchase file, the event logs); then the same
// run is repeated from the same saves once per such call, killed as that call begins (strace delivers
// SIGKILL there), and the saves are judged as the next start finds them.
#include "../board/KerfCommand.h"
#include "../support/Strace.h"

#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kWritingCalls = "pwrite64,write,fsync,fdatasync,ftruncate,rename,unlink";

struct KillPoint {
    std::string call;
    int n = 0; // the n-th call of that kind
};

std::string Describe(const KillPoint& k) {
    return k.call + " #" + std::to_string(k.n);
}

class KillSweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kerf-kills-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "prepared");
        ASSERT_EQ(RunShell("command -v strace >/dev/null").code, 0) << "strace is in tools/packages.txt";
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Prepared() const { return root_ / "prepared"; }

    void WriteScript(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name) << text;
    }

    CommandRun Script(const std::string& name, const fs::path& dataDir,
                      const std::string& prefix = "") const {
        return Kerf("script " + ShellQuote((root_ / name).string()) + " --data-dir " +
                        ShellQuote(dataDir.string()),
                    prefix);
    }

    // A copy of the prepared saves for one run.
    fs::path Fresh(const std::string& name) const {
        const fs::path dir = root_ / name;
        fs::remove_all(dir);
        fs::copy(Prepared(), dir, fs::copy_options::recursive);
        return dir;
    }

    // Every writing call the script makes, in a run that is not killed.
    std::vector<KillPoint> KillPoints(const std::string& script) const {
        const fs::path dir = Fresh("counted");
        const fs::path trace = root_ / "trace.txt";
        const CommandRun run = Script(
            script, dir, UnderStrace("-o " + ShellQuote(trace.string()) + " -e trace=" + kWritingCalls));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::map<std::string, int> counts;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string pid, call;
            words >> pid >> call;
            call = call.substr(0, call.find('('));
            if (!call.empty()) ++counts[call];
        }
        std::vector<KillPoint> points;
        for (const auto& [call, count] : counts)
            for (int n = 1; n <= count; ++n)
                points.push_back({call, n});
        return points;
    }

    CommandRun KilledAt(const KillPoint& k, const std::string& script, const fs::path& dir) const {
        return Script(script, dir,
                      UnderStrace("-o /dev/null -e trace=" + k.call + " -e inject=" + k.call +
                                  ":signal=KILL:when=" + std::to_string(k.n)));
    }

    static nlohmann::json Saved(const fs::path& dir) {
        const CommandRun run = Kerf("prefs --data-dir " + ShellQuote(dir.string()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out, nullptr, false);
    }

    static std::vector<std::string> Owned(const fs::path& dir) {
        std::ifstream in(dir / "purchases.json");
        if (!in) return {};
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        EXPECT_TRUE(j.is_object() && j.contains("owned")) << "purchases.json is whole after any kill";
        if (!j.is_object() || !j.contains("owned")) return {};
        return j["owned"].get<std::vector<std::string>>();
    }

    static void PutCrystals(const fs::path& dir, int crystals) {
        ASSERT_TRUE(Prefs::Open(dir.string()));
        Prefs::SetInt("crystals", crystals);
        Prefs::Close();
    }

    fs::path root_;
};

std::vector<int> Ids(const nlohmann::json& saved, const char* key) {
    if (!saved.contains(key)) return {-1};
    return nlohmann::json::parse(saved[key].get<std::string>())["ids"].get<std::vector<int>>();
}

TEST_F(KillSweepTest, TheStoresRandomUnlockKeepsTheCrystalsOrTheSkinNeverNeither) {
    PutCrystals(Prepared(), 1000);
    WriteScript("unlock.txt", "frames 5\nstore open\nwait 1\n"
                              "tap UI Canvas/StoreScreen/Content/Unlock Random Button\nwait 1\n");
    const std::vector<KillPoint> points = KillPoints("unlock.txt");
    ASSERT_GT(points.size(), 10u);
    int untouched = 0, bought = 0;
    for (const KillPoint& k : points) {
        SCOPED_TRACE("killed at " + Describe(k));
        const fs::path dir = Fresh("killed");
        const CommandRun run = KilledAt(k, "unlock.txt", dir);
        EXPECT_NE(run.exitCode, 0) << "the run was not killed";
        const nlohmann::json saved = Saved(dir);
        const int crystals = saved.value("crystals", -1);
        const std::vector<int> skins = Ids(saved, "skins");
        if (crystals == 1000 && skins == std::vector<int>{-1}) {
            ++untouched;
        } else {
            ++bought;
            EXPECT_EQ(crystals, 500);
            ASSERT_EQ(skins.size(), 2u) << "500 crystals spent and no skin for them";
            EXPECT_EQ(Ids(saved, "newskins"), std::vector<int>{skins[1]}) << "the won skin is marked new";
        }
    }
    EXPECT_GT(untouched, 0) << "no kill point fell before the spend";
    EXPECT_GT(bought, 0) << "no kill point fell after the spend";
}

// Either the purchase is not owned and nothing was paid, or it is owned and paid exactly once: a run
// killed between the two pays at the next start, and never again after that.
TEST_F(KillSweepTest, APurchaseKilledAnywhereIsPaidExactlyOnceByTheNextStart) {
    PutCrystals(Prepared(), 1000);
    WriteScript("buy.txt", "frames 5\npurchase premium\nframes 5\n");
    WriteScript("start.txt", "frames 5\n");
    WriteScript("again.txt", "frames 5\npurchase premium\nframes 5\n");
    const std::vector<KillPoint> points = KillPoints("buy.txt");
    ASSERT_GT(points.size(), 10u);
    int notBought = 0, bought = 0;
    for (const KillPoint& k : points) {
        SCOPED_TRACE("killed at " + Describe(k));
        const fs::path dir = Fresh("killed");
        EXPECT_NE(KilledAt(k, "buy.txt", dir).exitCode, 0) << "the run was not killed";
        const CommandRun next = Script("start.txt", dir);
        ASSERT_EQ(next.exitCode, 0) << next.err;
        const nlohmann::json saved = Saved(dir);
        const std::vector<std::string> owned = Owned(dir);
        if (owned.empty()) {
            ++notBought;
            EXPECT_EQ(saved.value("crystals", -1), 1000);
            EXPECT_FALSE(saved.contains("noads"));
            continue;
        }
        ++bought;
        EXPECT_EQ(owned, std::vector<std::string>{"premium"});
        EXPECT_EQ(saved.value("crystals", -1), 4000) << "owned, so paid once";
        EXPECT_TRUE(saved.contains("noads"));
        EXPECT_TRUE(saved.contains("premiumgemsclaimed"));
        EXPECT_EQ(Ids(saved, "skins").size(), 2u) << "the premium skin";
        const CommandRun again = Script("again.txt", dir);
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(Saved(dir).value("crystals", -1), 4000) << "neither sold nor paid a second time";
    }
    EXPECT_GT(notBought, 0);
    EXPECT_GT(bought, 0);
}

} // namespace

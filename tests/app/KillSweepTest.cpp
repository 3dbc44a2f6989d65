// A spend and what it buys survive a kill together. One run of `kerf script` is traced to count the
// system calls that write (to the store, its journal, the purchase file, the event logs); then the same
// run is repeated from the same saves once per such call, killed as that call begins (strace delivers
// SIGKILL there), and the saves are judged as the next start finds them.
#include "../board/KerfCommand.h"
#include "../support/Strace.h"

#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
                        ShellQuote(dataDir.string()) + options_,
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

    static void PutInt(const fs::path& dir, const std::string& key, int value) {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.string()));
        prefs.SetInt(key, value);
    }

    static void PutCrystals(const fs::path& dir, int crystals) { PutInt(dir, "crystals", crystals); }

    fs::path root_;
    // Added to every scripted run, e.g. " --seed 4".
    std::string options_;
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

// What the chests are about: the coupons left and what they opened. Absent keys read as a new game
// reads them.
struct Holdings {
    int coupons = 0;
    int crystals = 0;
    std::vector<int> skins;
    std::vector<int> newSkins;
    bool operator==(const Holdings&) const = default;
};

std::string Describe(const Holdings& h) {
    const auto list = [](const std::vector<int>& ids) { return nlohmann::json(ids).dump(); };
    return "coupons " + std::to_string(h.coupons) + ", crystals " + std::to_string(h.crystals) + ", skins " +
           list(h.skins) + ", new " + list(h.newSkins);
}

Holdings HoldingsOf(const nlohmann::json& saved) {
    Holdings h;
    h.coupons = saved.value("coupons", 0);
    h.crystals = saved.value("crystals", 0);
    h.skins = Ids(saved, "skins");
    h.newSkins = saved.contains("newskins") ? Ids(saved, "newskins") : std::vector<int>{};
    return h;
}

// The script taps the first `cards` cards of the chests the start opens to, each tap given a moment.
std::string ChestsScript(int cards) {
    std::string script = "frames 5\n";
    for (int card = 1; card <= cards; ++card)
        script += "tap UI Canvas/NineChestsScreen/Card " + std::to_string(card) + "/Face\nwait 1\n";
    return script;
}

struct ChestsCase {
    const char* prizes;
    int seed;
    // What the three cards open with this seed, checked on the run that is not killed so that a change
    // to the draws shows up as a seed to choose again rather than as a sweep of nothing.
    int normalSkins;
    int specialSkins;
    int crystalCards;
};

const ChestsCase kChestsCases[] = {
    {"two normal skins and crystals", 4, 2, 0, 1},
    {"the announced special skin and crystals", 7, 0, 1, 2},
};

// Each card's coupon and its prize are saved together: whatever the kill point, the save is the one
// of a moment between two cards, never a coupon spent without its prize or a prize without its coupon.
TEST_F(KillSweepTest, AChestKilledAnywhereKeepsItsCouponOrItsPrizeNeverNeither) {
    constexpr int kCards = 3;
    PutInt(Prepared(), "coupons", kCards);
    for (const ChestsCase& c : kChestsCases) {
        SCOPED_TRACE(std::string(c.prizes) + ", seed " + std::to_string(c.seed));
        options_ = " --seed " + std::to_string(c.seed);
        std::vector<Holdings> moments; // after 0, 1, ... cards
        for (int cards = 0; cards <= kCards; ++cards) {
            const std::string name = "chests-" + std::to_string(cards) + ".txt";
            WriteScript(name, ChestsScript(cards));
            const fs::path dir = Fresh("moment");
            const CommandRun run = Script(name, dir);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            moments.push_back(HoldingsOf(Saved(dir)));
        }
        int normal = 0, special = 0, crystalCards = 0;
        for (int card = 1; card <= kCards; ++card) {
            const Holdings& before = moments[card - 1];
            const Holdings& after = moments[card];
            SCOPED_TRACE("card " + std::to_string(card) + ": " + Describe(before) + " -> " + Describe(after));
            ASSERT_EQ(after.coupons, before.coupons - 1) << "the card was not opened";
            if (after.crystals > before.crystals) ++crystalCards;
            if (after.skins.size() > before.skins.size())
                ++(after.newSkins.size() > before.newSkins.size() ? normal : special);
        }
        ASSERT_EQ(normal, c.normalSkins) << "the seed no longer gives these prizes; choose another";
        ASSERT_EQ(special, c.specialSkins) << "the seed no longer gives these prizes; choose another";
        ASSERT_EQ(crystalCards, c.crystalCards) << "the seed no longer gives these prizes; choose another";

        const std::string script = "chests-" + std::to_string(kCards) + ".txt";
        const std::vector<KillPoint> points = KillPoints(script);
        ASSERT_GT(points.size(), 10u);
        std::vector<int> seen(moments.size());
        for (const KillPoint& k : points) {
            SCOPED_TRACE("killed at " + Describe(k));
            const fs::path dir = Fresh("killed");
            EXPECT_NE(KilledAt(k, script, dir).exitCode, 0) << "the run was not killed";
            const Holdings saved = HoldingsOf(Saved(dir));
            const auto moment = std::find(moments.begin(), moments.end(), saved);
            if (moment == moments.end()) {
                ADD_FAILURE() << "the save is of no moment between two cards: " << Describe(saved);
                continue;
            }
            ++seen[static_cast<std::size_t>(moment - moments.begin())];
        }
        for (std::size_t cards = 0; cards < seen.size(); ++cards)
            EXPECT_GT(seen[cards], 0) << "no kill point left the save as it was after " << cards << " cards";
    }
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

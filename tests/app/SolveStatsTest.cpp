// `kerf solve --stats` reports what the search cost, and the search uses as
// many workers as the CPUs the process may run on, not the machine's count.
#include "../support/Shell.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include <sched.h>

namespace {

nlohmann::json Solve(const std::string& prefix, const std::string& args) {
    const std::string cmd = prefix + " " + KerfBinary() + " solve " +
                            ShellQuote(std::string(KERF_TEST_DATA) + "/levels/Corner.json") + " " + args +
                            " 2>/dev/null";
    return nlohmann::json::parse(RunShell(cmd).out, nullptr, false);
}

std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &set)) cpus.push_back(i);
    return cpus;
}

} // namespace

TEST(SolveStats, StatsSayWhatTheSearchCostBesideTheAnswer) {
    const nlohmann::json out = Solve("", "--stats");
    ASSERT_TRUE(out.is_object()) << out;
    EXPECT_EQ(out["solvable"], true);
    EXPECT_EQ(out["swipes"], "UR");
    const nlohmann::json& stats = out["stats"];
    ASSERT_TRUE(stats.is_object()) << out;
    // From the start the four swipes lead to four boards (two of them new),
    // and so on to the win at two moves: a handful of each, never none.
    EXPECT_GE(stats["boards"].get<int>(), 3);
    EXPECT_GE(stats["swipes"].get<int>(), 4);
    EXPECT_GE(stats["swipes"].get<int>(), stats["boards"].get<int>() - 1);
    EXPECT_GE(stats["seconds"].get<double>(), 0.0);
    // Without --stats the answer stays as it was.
    EXPECT_FALSE(Solve("", "").contains("stats"));
}

TEST(SolveStats, WorkersFollowTheAffinityMask) {
    const std::vector<int> cpus = AllowedCpus();
    ASSERT_FALSE(cpus.empty());
    std::vector<std::vector<int>> masks = {{cpus[0]}};
    if (cpus.size() >= 3) masks.push_back({cpus[0], cpus[2]});
    for (const std::vector<int>& mask : masks) {
        std::string list;
        for (int c : mask)
            list += (list.empty() ? "" : ",") + std::to_string(c);
        SCOPED_TRACE("taskset -c " + list);
        const nlohmann::json out = Solve("taskset -c " + list, "--stats");
        ASSERT_TRUE(out.is_object()) << out;
        EXPECT_EQ(out["stats"]["workers"], static_cast<int>(mask.size()));
        EXPECT_EQ(out["swipes"], "UR");
    }
    // An explicit count still wins.
    EXPECT_EQ(Solve("taskset -c " + std::to_string(cpus[0]), "--stats --workers 3")["stats"]["workers"], 3);
}

// A player's launches draw different random numbers (the challenge, the
// coupons' places): the window seeds them from the clock and says with what,
// so that --seed can replay a launch; --seed and scripted runs keep theirs.
#include "RealWindow.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// The seed a window launched with `args` reports, "" when it said none
// within the time; the window is closed afterwards.
std::string SeedOfLaunch(const std::string& args, const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kerf-seed-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path log = dir / "log";
    const std::string pid = Shell(KerfBinary() + " --size 180x320 --data-dir " + ShellQuote(dir / "data") +
                                  " " + args + " >/dev/null 2>" + ShellQuote(log) + " & echo $!");
    std::string seed;
    Until([] {},
          [&] {
              std::ifstream in(log);
              std::stringstream text;
              text << in.rdbuf();
              std::smatch m;
              const std::string s = text.str();
              if (std::regex_search(s, m, std::regex("random numbers seeded with ([0-9]+)"))) seed = m[1];
              return !seed.empty();
          },
          20);
    Shell("kill " + pid + "; sleep 0.3");
    std::filesystem::remove_all(dir);
    return seed;
}

TEST(RandomSeed, EachLaunchDrawsItsOwnUnlessASeedIsGiven) {
    RUN_WITH_A_DISPLAY();
    const std::string first = SeedOfLaunch("", "first"), second = SeedOfLaunch("", "second");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second) << "two launches, the same random numbers";
    EXPECT_EQ(SeedOfLaunch("--seed 42", "given"), "42");
    EXPECT_EQ(SeedOfLaunch("--frames 3", "scripted"), "1") << "a scripted run replays the same play";
}

} // namespace

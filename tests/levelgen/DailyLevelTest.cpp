// The daily level: the same date gives the same level on every run, in this
// process and through `kerf daily`; the dates behind it are real days; and a
// sample of dailies meets the rules every shipped level meets, measured on
// the real board.
#include "levelgen/DailyLevel.h"
#include "../board/KerfCommand.h"
#include "app/DailyMaker.h"
#include "board/LevelCode.h"
#include "levelgen/CandidateDrawer.h"
#include "levelgen/DepthRules.h"
#include "platform/core/Log.h"
#include "tools/levelgen/LevelJudge.h"
#include "tools/levelgen/RealSolver.h"

#include <gtest/gtest.h>

#include <string>

using Date = DailyLevel::Date;

namespace {

class DailyLevelTest : public testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
};

std::string MadeText(Date date) {
    const DailyLevel::Made made = MakeDailyLevel(date);
    EXPECT_TRUE(made.level) << made.failure;
    return made.level ? made.level->ToFileText() : "";
}

} // namespace

TEST(DailyDate, OnlyRealDaysWrittenInFullAreRead) {
    struct Case {
        const char* text;
        std::optional<Date> date;
    };
    for (const Case& c :
         {Case{"2027-01-04", Date{2027, 1, 4}}, Case{"2028-02-29", Date{2028, 2, 29}},
          Case{"2000-02-29", Date{2000, 2, 29}}, Case{"2027-12-31", Date{2027, 12, 31}},
          Case{"2027-02-29", std::nullopt}, Case{"2100-02-29", std::nullopt},
          Case{"2027-04-31", std::nullopt}, Case{"2027-13-01", std::nullopt},
          Case{"2027-00-10", std::nullopt}, Case{"1999-12-31", std::nullopt}, Case{"2027-1-04", std::nullopt},
          Case{"2027-01-4 ", std::nullopt}, Case{"+027-01-04", std::nullopt},
          Case{"2027/01/04", std::nullopt}, Case{"", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DailyLevel::ParseDate(c.text), c.date);
        if (c.date) {
            EXPECT_EQ(DailyLevel::DateText(*c.date), c.text);
        }
    }
}

// A streak counts days in a row, across month ends and leap days.
TEST(DailyDate, DayNumbersCountEveryDayOnceAndBack) {
    EXPECT_EQ(DailyLevel::DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(DailyLevel::DayNumber({2000, 3, 1}) - DailyLevel::DayNumber({2000, 2, 28}), 2);
    EXPECT_EQ(DailyLevel::DayNumber({2100, 3, 1}) - DailyLevel::DayNumber({2100, 2, 28}), 1);
    Date previous = DailyLevel::FromDayNumber(DailyLevel::DayNumber({2026, 12, 25}));
    for (long long n = DailyLevel::DayNumber({2026, 12, 26}); n < DailyLevel::DayNumber({2029, 1, 10}); ++n) {
        const Date d = DailyLevel::FromDayNumber(n);
        ASSERT_EQ(DailyLevel::DayNumber(d), n);
        ASSERT_TRUE(DailyLevel::ParseDate(DailyLevel::DateText(d))) << DailyLevel::DateText(d);
        ASSERT_LT(previous, d);
        previous = d;
    }
}

// The seed path is integers and the engine's own numbers: a board drawn from
// a seed is pinned, so a library or machine that drew another would fail here.
TEST(DailyDraws, PortableDrawsGiveTheSameBoardOnEveryMachine) {
    const GenParams params = DailyLevel::Recipe({2027, 1, 4});
    CandidateDrawer drawer(params, DailyLevel::Seed({2027, 1, 4}), CandidateDrawer::Draws::Portable);
    const LevelDraft board = drawer.Draw();
    EXPECT_EQ(DailyLevel::Seed({2027, 1, 4}), 0xd377b0d63944854cull);
    std::string error;
    const auto file = board.Check(error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(LevelCode::Encode(*file, error), "BZhgEAMMcgDxgAAqAAIHS") << board.Drawing();
}

TEST_F(DailyLevelTest, TheSameDateMakesTheSameLevelAndAnotherDateAnother) {
    const std::string first = MadeText({2027, 1, 4});
    EXPECT_EQ(MadeText({2027, 1, 4}), first);
    EXPECT_NE(MadeText({2027, 1, 5}), first);
    const CommandRun a = Kerf("daily --date 2027-01-04"), b = Kerf("daily --date 2027-01-04");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << "two runs, byte for byte";
    EXPECT_EQ(a.out, first) << "the command prints what the game makes";
    EXPECT_EQ(Kerf("daily --date 2027-02-29").exitCode, 2);
}

// The generator judged them on its quick model; here the real board maps
// each one and the rules every shipped level meets are held to it.
TEST_F(DailyLevelTest, ASampleOfDailiesMeetsTheShippedLevelsRulesOnTheRealBoard) {
    for (const Date date :
         {Date{2027, 1, 4}, Date{2027, 3, 17}, Date{2027, 6, 30}, Date{2027, 10, 2}, Date{2028, 2, 29}}) {
        SCOPED_TRACE(DailyLevel::DateText(date));
        const DailyLevel::Made made = MakeDailyLevel(date);
        ASSERT_TRUE(made.level) << made.failure;
        std::string error;
        const auto file = made.level->Check(error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(LevelCode::BrokenStartRule(*file), "");
        EXPECT_EQ(file->SceneName(), DailyLevel::SceneName(date));
        LevelDraft measured = *made.level;
        LevelJudge judge{RealSolver(KERF_BINARY), {2, 3000, 30}};
        ASSERT_TRUE(judge.Measure(measured, {}, error)) << error;
        EXPECT_EQ(measured.optimum, made.level->optimum) << "the goal is the real rules' optimum";
        EXPECT_TRUE(DailyLevel::Recipe(date).optimum.Contains(*measured.optimum));
        EXPECT_EQ(DepthRules::Broken(measured.measures, measured.solution, *measured.optimum, {}),
                  std::vector<std::string>{})
            << made.level->Drawing();
    }
}

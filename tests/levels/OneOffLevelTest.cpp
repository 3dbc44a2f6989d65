// Levels played once: the day's daily level (handed over by its maker,
// checked, played in its own mode, its streak, best and pay kept in the
// save) and levels pasted as codes; and the text a finish shares.
#include "LevelsFixture.h"

#include "board/LevelCode.h"
#include "levelgen/DailyLevel.h"
#include "levels/MoneyManager.h"
#include "levels/OneOffLevel.h"
#include "platform/storage/Prefs.h"
#include "presentation/LocalizationManager.h"

#include <fstream>
#include <iterator>

#include <string>

namespace {

// A 5 x 5 daily: one brick, one hole in the south-west corner, three swipes. `southRow` is the bricks'
// row y = 1, the hole's.
std::string DailyText(const std::string& date, const std::string& southRow = ".....") {
    return R"({"scene": "Daily )" + date + R"(", "size": [5, 5],
  "floor": [".....", ".#...", ".....", ".....", "O...."],
  "bricks": [".....", ".....", ".....", "..B..", ")" +
           southRow + R"("], "optimum": 3, "solution": "LDL"})";
}

class OneOffLevelTest : public LevelsFixture {
  protected:
    World& world() { return engine.world(); }

    // The maker answers at once with `text`.
    void Expect(const std::string& date, const std::string& text) {
        OneOffLevel::ExpectDaily(world(), date, [text]() -> std::optional<std::optional<std::string>> {
            return std::optional<std::string>(text);
        });
    }

    // The daily of `date` played through and finished in `moves` counted swipes.
    void FinishDaily(const std::string& date, int moves) {
        Expect(date, DailyText(date));
        ASSERT_TRUE(OneOffLevel::PollDaily(world()));
        OneOffLevel::PlayDaily(world());
        board().movesCount = moves;
        LevelManager::FinishCurrent(world());
    }

    static long long Day(const char* date) { return DailyLevel::DayNumber(*DailyLevel::ParseDate(date)); }
};

} // namespace

TEST_F(OneOffLevelTest, TheDailyIsOfferedOnceMadeAndPlaysInItsOwnModeUnderItsOwnScene) {
    StartCatalogue();
    bool asked = false;
    OneOffLevel::ExpectDaily(world(), "2027-01-04", [&]() -> std::optional<std::optional<std::string>> {
        if (!asked) return asked = true, std::nullopt; // still making it
        return std::optional<std::string>(DailyText("2027-01-04"));
    });
    EXPECT_FALSE(OneOffLevel::PollDaily(world())) << "nothing yet";
    EXPECT_TRUE(OneOffLevel::PollDaily(world()));
    EXPECT_TRUE(OneOffLevel::DailyReady(world()));
    OneOffLevel::PlayDaily(world());
    EXPECT_EQ(LevelManager::CurrentGameMode(world()), GameMode::Daily);
    EXPECT_EQ(LoadedScene(), "Daily 2027-01-04");
    EXPECT_EQ(OneOffLevel::Of(world()).optimum, 3);
}

// What the maker hands over is outside input to the game: a level that does not read, is another day's,
// breaks the start rules or proves no optimum is not offered.
TEST_F(OneOffLevelTest, AMadeLevelThatIsNotThatDaysGoodLevelIsRefused) {
    StartCatalogue();
    struct Case {
        const char* what;
        std::optional<std::string> text;
    };
    std::string noOptimum = DailyText("2027-01-04");
    noOptimum.replace(noOptimum.find("\"optimum\": 3"), 12, "\"optimum\": 0");
    for (const Case& c :
         {Case{"the maker failed", std::nullopt}, Case{"not a level", std::string("{\"scene\": 1}")},
          Case{"another day's", DailyText("2027-01-05")},
          Case{"a brick on the hole", DailyText("2027-01-04", "B....")}, Case{"no optimum", noOptimum}}) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> text = c.text;
        OneOffLevel::ExpectDaily(world(), "2027-01-04",
                                 [text]() -> std::optional<std::optional<std::string>> { return text; });
        EXPECT_FALSE(OneOffLevel::PollDaily(world()));
        EXPECT_FALSE(OneOffLevel::DailyReady(world()));
        EXPECT_FALSE(OneOffLevel::Of(world()).pollDaily) << "asked once, and not again";
    }
}

// The first finish of a day pays what a challenge pays and counts the day; finishing it again keeps the
// fewest moves and pays nothing; days in a row make a streak, a missed day starts it again.
TEST_F(OneOffLevelTest, TheStreakTheBestAndThePayLandInTheSave) {
    StartCatalogue();
    const int pay = LevelManager::BonusReward(world());
    ASSERT_GT(pay, 0);
    FinishDaily("2027-01-04", 5);
    EXPECT_EQ(MoneyManager::Crystals(world()), pay);
    EXPECT_EQ(Prefs::Of(world()).GetInt("crystals"), pay);
    EXPECT_EQ(OneOffLevel::Streak(Prefs::Of(world()), Day("2027-01-04")), 1);
    EXPECT_EQ(OneOffLevel::BestMoves(Prefs::Of(world()), "2027-01-04"), 5);
    EXPECT_NE(LevelManager::CurrentGameMode(world()), GameMode::Daily) << "back to the mode before";

    FinishDaily("2027-01-04", 3);
    FinishDaily("2027-01-04", 4);
    EXPECT_EQ(MoneyManager::Crystals(world()), pay) << "one pay a day";
    EXPECT_EQ(OneOffLevel::BestMoves(Prefs::Of(world()), "2027-01-04"), 3);
    EXPECT_EQ(OneOffLevel::Streak(Prefs::Of(world()), Day("2027-01-04")), 1);

    FinishDaily("2027-01-05", 3);
    EXPECT_EQ(OneOffLevel::Streak(Prefs::Of(world()), Day("2027-01-05")), 2);
    EXPECT_EQ(OneOffLevel::Streak(Prefs::Of(world()), Day("2027-01-06")), 2) << "still alive the next day";
    EXPECT_EQ(OneOffLevel::Streak(Prefs::Of(world()), Day("2027-01-07")), 0) << "a day missed";
    FinishDaily("2027-01-07", 3);
    EXPECT_EQ(OneOffLevel::Streak(Prefs::Of(world()), Day("2027-01-07")), 1);
    EXPECT_EQ(MoneyManager::Crystals(world()), 3 * pay);
    EXPECT_EQ(OneOffLevel::BestMoves(Prefs::Of(world()), "2027-01-06"), std::nullopt);
}

TEST_F(OneOffLevelTest, DamagedStoredDailyValuesReadAsNothingRatherThanAsAStreakOrABest) {
    StartCatalogue();
    Prefs::Of(world()).SetString(OneOffLevel::kBestKey,
                                 R"({"2027-01-04": "five", "2027-02-30": 4, "x": 1, "2027-01-05": 7})");
    EXPECT_EQ(OneOffLevel::BestMoves(Prefs::Of(world()), "2027-01-04"), std::nullopt);
    EXPECT_EQ(OneOffLevel::BestMoves(Prefs::Of(world()), "2027-02-30"), std::nullopt);
    EXPECT_EQ(OneOffLevel::BestMoves(Prefs::Of(world()), "2027-01-05"), 7);
    Prefs::Of(world()).SetInt(OneOffLevel::kLastDayKey, static_cast<int>(Day("2027-03-01")));
    Prefs::Of(world()).SetInt(OneOffLevel::kStreakKey, 40);
    EXPECT_EQ(OneOffLevel::Streak(Prefs::Of(world()), Day("2027-01-05")), 0)
        << "a last day after today is no streak";
    Prefs::Of(world()).SetString(OneOffLevel::kBestKey, "not json");
    FinishDaily("2027-01-04", 6);
    EXPECT_EQ(OneOffLevel::BestMoves(Prefs::Of(world()), "2027-01-04"), 6);
}

// A year and more of days played keeps the latest year of bests, not every day ever.
TEST_F(OneOffLevelTest, TheBestsKeptAreTheLatestYear) {
    StartCatalogue();
    nlohmann::json bests = nlohmann::json::object();
    for (long long d = Day("2025-01-01"); d < Day("2025-01-01") + 400; ++d)
        bests[DailyLevel::DateText(DailyLevel::FromDayNumber(d))] = 9;
    Prefs::Of(world()).SetString(OneOffLevel::kBestKey, bests.dump());
    FinishDaily("2027-01-04", 6);
    const auto kept = nlohmann::json::parse(Prefs::Of(world()).GetString(OneOffLevel::kBestKey));
    EXPECT_EQ(kept.size(), OneOffLevel::kBestDaysKept);
    EXPECT_TRUE(kept.contains("2027-01-04"));
    EXPECT_FALSE(kept.contains("2025-01-01"));
}

TEST_F(OneOffLevelTest, ACodeLevelPlaysInTheCodeModeAndPaysNothingWhileARefusedCodeChangesNothing) {
    StartCatalogue();
    ContentErrors errors;
    const auto level = LevelFile::Parse(DailyText("2027-01-04"), "code", errors);
    ASSERT_TRUE(level) << ToString(errors);
    std::string reason;
    const std::string code = *LevelCode::Encode(*level, reason);

    LevelCode::Refusal refusal = LevelCode::Refusal::None;
    const GameMode before = LevelManager::CurrentGameMode(world());
    EXPECT_FALSE(OneOffLevel::PlayCode(world(), code.substr(0, code.size() - 2) + "zz", refusal));
    EXPECT_EQ(refusal, LevelCode::Refusal::Checksum);
    EXPECT_EQ(LevelManager::CurrentGameMode(world()), before);

    ASSERT_TRUE(OneOffLevel::PlayCode(world(), " " + code + "\n", refusal));
    EXPECT_EQ(LevelManager::CurrentGameMode(world()), GameMode::Code);
    EXPECT_EQ(LoadedScene(), LevelCode::SceneName(code));
    board().movesCount = 3;
    LevelManager::FinishCurrent(world());
    EXPECT_EQ(MoneyManager::Crystals(world()), 0);
    EXPECT_FALSE(Prefs::Of(world()).HasKey(OneOffLevel::kLastDayKey)) << "a code level is no daily";
}

// The date or the code, the moves against the best and the swipes as arrows: nothing of the board.
TEST_F(OneOffLevelTest, TheSharedTextIsTheDayTheMovesAgainstTheBestAndTheArrows) {
    StartCatalogue();
    std::ifstream locale(std::string(KERF_CONTENT_DIR) + "/locales/en.json");
    ASSERT_TRUE(LocalizationManager::LoadTable(
        world(), std::string(std::istreambuf_iterator<char>(locale), std::istreambuf_iterator<char>())));
    Expect("2027-01-04", DailyText("2027-01-04"));
    ASSERT_TRUE(OneOffLevel::PollDaily(world()));
    OneOffLevel::PlayDaily(world());
    LoadedScene();
    for (Brick::Direction d :
         {Brick::Direction::Left, Brick::Direction::Down, Brick::Direction::Up, Brick::Direction::Left}) {
        board().moveDirection = d;
        Move();
    }
    EXPECT_EQ(OneOffLevel::ShareText(world(), 4),
              "Kerf daily 2027-01-04\n4 moves (best 3)\n\u2190\u2193\u2191\u2190");
    const std::string text = OneOffLevel::ShareText(world(), 4);
    EXPECT_EQ(text.find('#'), std::string::npos) << "no board in it";
}

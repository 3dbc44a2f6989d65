// The daily level made beside the game: a `kerf daily` process that the game
// only asks, frame by frame, whether it has answered. What it answers is
// what the command prints; a game closed first stops it and does not wait
// for the level.
#include "app/DailyMakerProcess.h"
#include "../board/KerfCommand.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::optional<std::string>> AnswerWithin(DailyMakerProcess& maker, std::chrono::seconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (auto answer = maker.Poll()) return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

} // namespace

TEST(DailyMakerProcess, AnswersWithWhatKerfDailyPrintsForThatDate) {
    ASSERT_FALSE(DailyMakerProcess::FindKerf().empty()) << "kerf beside the test program";
    DailyMakerProcess maker("2027-01-04", KERF_CONTENT_DIR);
    const auto answer = AnswerWithin(maker, std::chrono::seconds(60));
    ASSERT_TRUE(answer) << "no answer in a minute";
    ASSERT_TRUE(*answer) << "the maker failed";
    EXPECT_EQ(**answer, Kerf("daily --date 2027-01-04").out);
}

TEST(DailyMakerProcess, AFailedMakerAnswersNothingInsteadOfALevel) {
    DailyMakerProcess maker("2027-02-30", KERF_CONTENT_DIR); // no such day: kerf daily refuses it
    const auto answer = AnswerWithin(maker, std::chrono::seconds(60));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

TEST(DailyMakerProcess, ClosingTheGameStopsTheMakerAtOnce) {
    const Clock::time_point started = Clock::now();
    { DailyMakerProcess maker("2027-01-04", KERF_CONTENT_DIR); }
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
}

// The fewest moves per Classic level as the save keeps them.
#include "levels/BestMoves.h"
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>

namespace {

class BestMovesTest : public ::testing::Test {
  protected:
    Prefs prefs;
};

} // namespace

TEST_F(BestMovesTest, TheFewestMovesStayAndTheLatestOptimumReplacesTheKeptOne) {
    struct Case {
        int firstMoves, secondMoves, secondOptimum;
        int keptMoves;
        bool atOptimum;
    };
    const Case cases[] = {
        {5, 3, 3, 3, true},   // a better finish replaces a worse one
        {3, 5, 3, 3, true},   // a worse one does not
        {4, 4, 2, 4, false},  // the level file was proven anew: the kept moves no longer match it
        {2, 6, -1, 2, false}, // a level without a proven optimum is never marked
    };
    for (const Case& c : cases) {
        prefs.DeleteAll();
        BestMoves::Record(prefs, 7, c.firstMoves, 3);
        BestMoves::Record(prefs, 7, c.secondMoves, c.secondOptimum);
        const auto kept = BestMoves::Of(prefs, 7);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->moves, c.keptMoves) << c.firstMoves << " then " << c.secondMoves;
        EXPECT_EQ(kept->optimum, c.secondOptimum);
        EXPECT_EQ(BestMoves::SolvedAtOptimum(prefs, 7), c.atOptimum)
            << c.firstMoves << " then " << c.secondMoves;
        EXPECT_FALSE(BestMoves::Of(prefs, 8).has_value()) << "levels are kept apart";
    }
}

TEST_F(BestMovesTest, ADamagedValueIsSetAsideAndTheNextFinishIsKept) {
    for (const char* damaged : {"not json", "[1,2]", "{\"7\": {\"moves\": -4, \"optimum\": 3}}"}) {
        prefs.DeleteAll();
        prefs.SetString(BestMoves::kKey, damaged);
        EXPECT_FALSE(BestMoves::SolvedAtOptimum(prefs, 7)) << damaged;
        BestMoves::Record(prefs, 7, 3, 3);
        EXPECT_TRUE(BestMoves::SolvedAtOptimum(prefs, 7)) << damaged;
    }
}

// The swipes kept are those of the finish whose moves are kept: a better
// finish brings its own, a worse or equal one leaves them. A level kept
// before swipes were (no swipes beside its moves) takes the next finish's.
TEST_F(BestMovesTest, TheSwipesOfTheBestFinishAreKeptBesideItsMoves) {
    struct Case {
        int firstMoves;
        const char* firstSwipes;
        int secondMoves;
        const char* secondSwipes;
        const char* kept; // nullptr: none
    };
    const Case cases[] = {
        {5, "RUDRU", 3, "DRU", "DRU"},
        {3, "DRU", 5, "RUDRU", "DRU"},
        {4, "DRUL", 4, "LURD", "DRUL"},
        {3, "", 5, "RUDRU", "RUDRU"},
        // Not swipes at all, or too many to watch: nothing is kept.
        {3, "", 3, "DXU", nullptr},
        {3, "", 3, "", nullptr},
    };
    for (const Case& c : cases) {
        prefs.DeleteAll();
        BestMoves::Record(prefs, 7, c.firstMoves, 3, c.firstSwipes);
        BestMoves::Record(prefs, 7, c.secondMoves, 3, c.secondSwipes);
        const auto kept = BestMoves::SwipesOf(prefs, 7);
        SCOPED_TRACE(std::string(c.firstSwipes) + " then " + c.secondSwipes);
        ASSERT_EQ(kept.has_value(), c.kept != nullptr);
        if (c.kept) {
            EXPECT_EQ(*kept, c.kept);
        }
        EXPECT_FALSE(BestMoves::SwipesOf(prefs, 8).has_value()) << "levels are kept apart";
    }
    prefs.DeleteAll();
    BestMoves::Record(prefs, 7, 1001, 3, std::string(BestMoves::kMaxSwipes + 1, 'U'));
    EXPECT_FALSE(BestMoves::SwipesOf(prefs, 7).has_value());
}

TEST_F(BestMovesTest, ADamagedSwipesValueIsSetAsideAndTheNextFinishIsKept) {
    struct Case {
        const char* damaged;
        bool setAside; // not an object: the whole value goes aside; a bad entry is only replaced
    };
    for (const Case& c : {Case{"not json", true}, Case{"[\"RU\"]", true}, Case{"{\"7\": 12}", false},
                          Case{"{\"7\": \"R U\"}", false}}) {
        SCOPED_TRACE(c.damaged);
        prefs.DeleteAll();
        BestMoves::Record(prefs, 7, 3, 3);
        prefs.SetString(BestMoves::kSwipesKey, c.damaged);
        EXPECT_FALSE(BestMoves::SwipesOf(prefs, 7).has_value());
        BestMoves::Record(prefs, 7, 4, 3, "RULD");
        EXPECT_EQ(BestMoves::SwipesOf(prefs, 7), std::optional<std::string>("RULD"));
        EXPECT_EQ(BestMoves::Of(prefs, 7)->moves, 3) << "the moves are kept apart from the swipes";
        bool setAside = false;
        for (const Prefs::Entry& e : prefs.Dump())
            setAside = setAside || e.key.rfind(std::string(BestMoves::kSwipesKey) + ".corrupt", 0) == 0;
        EXPECT_EQ(setAside, c.setAside) << "what was there can still be looked at";
    }
}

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

/*
 * Checks the two rules by which a User records progress: clearing a level and offering a score.
 * Each case starts from a fresh User with one value set, so no case depends on another.
 */
#include "game/data/User.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(UserTest, ClearLevelRecordsTheLevelAndMovesTopLevelOnByOne) {
    struct Case {
        int topLevel, level;
        int clearLevel, nextTopLevel;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    const Case cases[] = {
        {5, 5, 5, 6},        // the usual success
        {5, 2, 2, 6},        // one more, whatever level is given
        {kMax, 3, 3, kMax},  // a stored maximum does not overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "topLevel " << c.topLevel << " level " << c.level);
        game::User user;
        user.SetTopLevel(c.topLevel);
        user.ClearLevel(c.level);
        EXPECT_EQ(user.clearLevel(), c.clearLevel);
        EXPECT_EQ(user.topLevel(), c.nextTopLevel);
    }
}

TEST(UserTest, OnlyAStrictlyGreaterScoreIsANewBest) {
    struct Case {
        double value;
        bool best;
        double topScore;
    };
    // An equal score is no new best, and NaN is refused because every ordered comparison with it
    // is false.
    const Case cases[] = {
        {10.0, false, 10.0}, {10.5, true, 10.5}, {9.0, false, 10.0}, {std::nan(""), false, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        game::User user;
        user.SetTopScore(10.0);
        EXPECT_EQ(user.TopScore(c.value), c.best);
        EXPECT_EQ(user.topScore(), c.topScore);
    }
}

}  // namespace

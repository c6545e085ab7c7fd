// Match: any trigger contact leaves a "MatchOff" for 1.5 s of real time; the match stays active.
#include "game/props/Match.h"

#include "game/app/ObjectPool.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class MatchTest : public testsupport::ItemsFixture {};

TEST_F(MatchTest, EachTouchMakesAMatchOffReturnedOneAndAHalfSecondsLater) {
    s.managers.player->SetRoot(s.playerRoot);
    game::Match* match = MakeItem<game::Match>(10);
    StepSeconds(0.5);
    EXPECT_TRUE(match->IsShow());
    match->OnTriggerEnter(*other);
    EXPECT_TRUE(match->Owner().ActiveSelf());
    EXPECT_FALSE(match->Owner().GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_EQ(ActiveNamed("MatchOff"), 1);
    StepSeconds(0.5);
    match->OnTriggerEnter(*body);
    EXPECT_EQ(ActiveNamed("MatchOff"), 2);
    StepSeconds(1.05);  // the first one's 1.5 s are over
    EXPECT_EQ(ActiveNamed("MatchOff"), 1);
    StepSeconds(0.5);
    EXPECT_EQ(ActiveNamed("MatchOff"), 0);
}

// A level removed while burnt-out matches still show gives them back to the pool first, so that
// they do not go with the level.
TEST_F(MatchTest, ResetGivesTheShownMatchOffsBackToThePool) {
    s.managers.player->SetRoot(s.playerRoot);
    game::Match* match = MakeItem<game::Match>(10);
    StepSeconds(0.5);
    match->OnTriggerEnter(*other);
    match->OnTriggerEnter(*body);
    ASSERT_EQ(ActiveNamed("MatchOff"), 2);
    match->Reset();
    Scene().Destroy(&match->Owner());
    StepFrames(1);
    EXPECT_EQ(ActiveNamed("MatchOff"), 0);
    int back = 0;
    while (pool->GetObjectForType("MatchOff", false))
        ++back;
    EXPECT_EQ(back, 2) << "both are in the pool again";
}

}  // namespace

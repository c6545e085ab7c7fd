// Gem: hidden until the body is within 20, switched off once passed by more than 3; collecting it
// floats a score sprite and pulses the haptics, and scores nothing.
#include "game/props/Gem.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class GemTest : public testsupport::ItemsFixture {
protected:
    bool Visible(const game::Gem* gem) {
        const engine::SceneObject& o = gem->Owner();
        return o.ActiveInHierarchy() && o.GetComponent<engine::MeshRenderer>()->Enabled() &&
               o.LocalScale().x > 0.5f;
    }
};

TEST_F(GemTest, StartingFarAheadPopsInWithin20AndSwitchesOffOnlyBeyond3Behind) {
    game::Gem* gem = MakeItem<game::Gem>(25);
    StepSeconds(1);
    EXPECT_FALSE(Visible(gem));
    MoveBodyTo(4.99f);  // 20.01 ahead
    StepSeconds(1);
    EXPECT_FALSE(Visible(gem));
    MoveBodyTo(5.01f);  // 19.99 ahead: pops in within 0.4 s
    StepSeconds(0.5);
    EXPECT_TRUE(Visible(gem));
    EXPECT_NEAR(gem->Owner().LocalScale().y, 1, 1e-4);
    MoveBodyTo(28);  // exactly 3 behind
    StepSeconds(0.2);
    EXPECT_TRUE(Visible(gem));
    MoveBodyTo(28.01f);
    StepFrames(2);
    EXPECT_FALSE(gem->Owner().ActiveSelf());
    MoveBodyTo(0);  // passed gems never come back by themselves
    StepSeconds(1);
    EXPECT_FALSE(gem->Owner().ActiveSelf());
}

TEST_F(GemTest, StartingNearShowsWithinFiftyMilliseconds) {
    game::Gem* gem = MakeItem<game::Gem>(10);
    StepFrames(3);  // 0.05 s
    EXPECT_TRUE(gem->IsShow());
    EXPECT_TRUE(gem->Owner().GetComponent<engine::MeshRenderer>()->Enabled());
    StepSeconds(0.4);  // popped in to its own scale
    EXPECT_NEAR(gem->Owner().LocalScale().x, 1, 1e-4);
}

TEST_F(GemTest, CollectingFloatsAScoreSpriteAndPulsesButScoresNothing) {
    game::Gem* gem = MakeItem<game::Gem>(10);
    StepSeconds(0.5);
    const double score = s.game->TotalScore();
    const int bullets = s.game->RemainBulletCount();
    const int coins = s.user->coinBalance();
    gem->OnTriggerEnter(*body);
    EXPECT_FALSE(gem->Owner().ActiveSelf());
    EXPECT_EQ(haptics, 1);
    EXPECT_EQ(ActiveNamed("EffectGetScore"), 1);
    StepSeconds(0.6);  // risen by 1.2 in 0.5 s, then back in the pool
    EXPECT_EQ(ActiveNamed("EffectGetScore"), 0);
    EXPECT_EQ(s.game->TotalScore(), score);
    EXPECT_EQ(s.game->RemainBulletCount(), bullets);
    EXPECT_EQ(s.user->coinBalance(), coins);
}

}  // namespace

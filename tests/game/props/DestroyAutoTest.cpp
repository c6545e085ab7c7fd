// DestroyAuto: a lent effect goes back to the pool after its time of game time; an inactive one
// is left alone.
#include "tests/game/props/PropsFixture.h"

namespace {

class DestroyAutoTest : public testsupport::PropsFixture {};

TEST_F(DestroyAutoTest, ReturnsToThePoolAfterItsTimeInGameTime) {
    // Lending takes one of the two pooled sparkles, so the list drops to 1 until the effect comes
    // back.
    engine::SceneObject* effect = pool->GetObjectForType("EffectSparkle", false);
    ASSERT_NE(effect, nullptr);
    // At half speed the 0.5 s wait lasts 1 s of stepped time: 0.95 s gives 0.475 and the further
    // 0.1 s gives 0.525, just past it.
    Engine().GetTime().SetTimeScale(0.5f);
    effect->GetComponent<game::DestroyAuto>()->Trigger();
    StepSeconds(0.95);  // 0.475 s of game time
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(pool->pooledObjectsStatic[0].size(), 1u);
    StepSeconds(0.1);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(effect->Parent(), &pool->Owner());
    EXPECT_EQ(pool->pooledObjectsStatic[0].size(), 2u);
}

TEST_F(DestroyAutoTest, TriggerAgainRestartsTheWaitAndReturnsOnce) {
    engine::SceneObject* effect = pool->GetObjectForType("EffectSparkle", false);
    auto* auto_ = effect->GetComponent<game::DestroyAuto>();
    auto_->Trigger();
    StepSeconds(0.3);
    // By the next check 0.6 s have passed since the first trigger but only 0.3 s since this one,
    // so an effect still active proves that the first wait was dropped.
    auto_->Trigger();
    StepSeconds(0.3);
    EXPECT_TRUE(effect->ActiveSelf()) << "0.5 s from the second trigger";
    StepSeconds(0.3);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(pool->pooledObjectsStatic[0].size(), 2u);
}

TEST_F(DestroyAutoTest, InactiveEffectIsLeftAlone) {
    engine::SceneObject* effect = pool->GetObjectForType("EffectSparkle", false);
    // It is switched off before the trigger, so even after 1 s, twice the wait, it is still out of
    // the pool.
    effect->SetActive(false);
    effect->GetComponent<game::DestroyAuto>()->Trigger();
    StepSeconds(1);
    EXPECT_EQ(effect->Parent(), nullptr) << "not returned";
    EXPECT_EQ(pool->pooledObjectsStatic[0].size(), 1u);
}

}  // namespace

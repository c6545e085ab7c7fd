// Waterfall: opens and closes by its pivots' scales and its two effects, once or in a loop, and
// optionally swings and slides; built as a level builds it.
#include "game/props/Waterfall.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/AnimatedPropBuilder.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::Waterfall;

class WaterfallTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* object = nullptr;
    game::Waterfall* waterfall = nullptr;

    void Build(const game::LevelWaterfall& w) {
        engine::SceneObject* root = scene.CreateObject("Background");
        game::BuildWaterfalls(*root, {w});
        object = root->Find("Waterfalls/Waterfall0");
        ASSERT_NE(object, nullptr);
        waterfall = object->GetComponent<game::Waterfall>();
        ASSERT_NE(waterfall, nullptr);
    }
    engine::SceneObject& Top() { return *waterfall->PivotTop(); }
    engine::SceneObject& Bottom() { return *waterfall->PivotBottom(); }
    bool Dropping() { return waterfall->EffectDrop()->IsPlaying(); }
    bool Hitting() { return waterfall->EffectHit()->IsPlaying(); }
};

TEST_F(WaterfallTest, WithoutLoopAndDelayItOpensInItsFirstFrameAndPoursAfterTheGrowth) {
    Build({});
    StepFrames(1);
    EXPECT_TRUE(Top().ActiveSelf());
    EXPECT_TRUE(Hitting());
    EXPECT_FALSE(Dropping());
    EXPECT_LT(Top().LocalScale().x, 0.1f);  // InQuad: barely grown after one frame

    StepSeconds(Waterfall::OPEN_SECONDS + 0.05);
    EXPECT_FLOAT_EQ(Top().LocalScale().y, 1);
    EXPECT_EQ(Bottom().LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(Dropping());
    EXPECT_TRUE(Hitting());
    EXPECT_GT(waterfall->EffectDrop()->ParticleCount(), 0);
}

TEST_F(WaterfallTest, ItsStartDelayRunsInRealTimeEvenWhileGameTimeStandsStill) {
    game::LevelWaterfall w;
    w.startDelay = 1;
    Build(w);
    engine.GetTime().SetTimeScale(0);
    StepSeconds(0.9);
    EXPECT_FALSE(Top().ActiveSelf());
    EXPECT_FALSE(Hitting());
    StepSeconds(0.2);
    EXPECT_TRUE(Top().ActiveSelf());
    EXPECT_TRUE(Hitting());
}

// Loop of 0.5 s closed, then open for 1 s; closing takes 0.2 s.
TEST_F(WaterfallTest, ALoopingWaterfallCyclesClosedOpenClosed) {
    game::LevelWaterfall w;
    w.loop = true;
    w.startDelay = 0.5f;
    w.duration = 1;
    Build(w);
    const struct {
        double at;  // seconds since the start
        bool topActive, hit, drop;
    } steps[] = {
        {0.25, false, false, false},  // closed
        {0.75, true, true, false},    // opening: the water runs down
        {1.25, true, true, true},     // open and pouring
        {1.60, true, false, true},    // closing: the last water falls
        {1.85, false, false, false},  // closed again
        {2.25, true, true, false},    // the next loop opens it
        {2.60, true, true, true},    {3.10, true, false, true}, {3.35, false, false, false},
    };
    double now = 0;
    for (const auto& s : steps) {
        StepSeconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(Top().ActiveSelf(), s.topActive);
        EXPECT_EQ(Hitting(), s.hit);
        EXPECT_EQ(Dropping(), s.drop);
    }
}

TEST_F(WaterfallTest, ItSwingsAboutYAndSlidesAlongXUntilItIsDestroyed) {
    game::LevelWaterfall w;
    w.position = {2, 0, 5};
    w.rotate = true;
    w.rotationRangeY = 20;
    w.move = true;
    w.moveRangeX = 1;
    Build(w);
    // The first swing of +20 takes 0.4 s at a time scale of 0.3.
    StepSeconds(Waterfall::ROTATION_STEP_SECONDS / Waterfall::ROTATION_TIME_SCALE);
    EXPECT_NEAR(object->LocalEulerAngles().y, 20, 0.5f);
    EXPECT_NEAR(object->LocalPosition().x, 2 + 1.0f * (4.0f / 3.0f) / 2.0f, 0.02f);
    StepSeconds(2 - 4.0 / 3.0);
    EXPECT_NEAR(object->LocalPosition().x, 3, 0.02f);  // the far end of the slide
    StepSeconds(2);
    EXPECT_NEAR(object->LocalPosition().x, 2, 0.02f);  // and back (yoyo)

    scene.Destroy(waterfall);
    StepFrames(1);
    const engine::Vector3 at = object->LocalPosition();
    const float yaw = object->LocalEulerAngles().y;
    StepSeconds(1);
    EXPECT_EQ(object->LocalPosition(), at);
    EXPECT_FLOAT_EQ(object->LocalEulerAngles().y, yaw);
}

}  // namespace

// Trail points dropped behind a moving object, run by the engine's frame loop (no renderer).
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::TrailRenderer;
using engine::Vector3;

class TrailRendererTest : public testsupport::EngineFixture {
protected:
    TrailRenderer* trail = nullptr;

    void SetUp() override {
        engine::CreationBatch batch(scene);
        trail = scene.CreateObject("trail")->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
        trail->maxPoints = 16;
    }
    /// Moves the object to `p` and runs a frame.
    void MoveTo(const Vector3& p) {
        trail->Owner().SetPosition(p);
        StepFrames(1);
    }
    const TrailRenderer::Point& Head() const { return trail->PointAt(trail->PointCount() - 1); }
};

TEST_F(TrailRendererTest, DropsAPointEachTimeTheObjectMovesFarEnough) {
    MoveTo({0, 0, 0});
    for (int i = 1; i <= 5; ++i)
        MoveTo({float(i), 0, 0});
    // The start, one point per unit moved, and the head on the object.
    ASSERT_EQ(trail->PointCount(), 7);
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(trail->PointAt(i).position, Vector3(float(i), 0, 0));
    EXPECT_EQ(Head().position, Vector3(5, 0, 0));

    // Small moves only drag the head until it is more than minVertexDistance from the last point.
    MoveTo({5.05f, 0, 0});
    EXPECT_EQ(trail->PointCount(), 7);
    EXPECT_EQ(Head().position, Vector3(5.05f, 0, 0));
    MoveTo({5.15f, 0, 0});
    EXPECT_EQ(trail->PointCount(), 8);

    trail->emitting = false;
    MoveTo({9, 0, 0});
    EXPECT_EQ(trail->PointCount(), 8);
    EXPECT_EQ(Head().position, Vector3(5.15f, 0, 0));
}

TEST_F(TrailRendererTest, AFullRingDropsTheOldestPoint) {
    for (int i = 0; i < 40; ++i)
        MoveTo({0, float(i), 0});
    ASSERT_EQ(trail->PointCount(), 16);
    EXPECT_EQ(Head().position, Vector3(0, 39, 0));
    EXPECT_EQ(trail->PointAt(0).position, Vector3(0, 25, 0));
}

TEST_F(TrailRendererTest, PointsExpireAfterTimeAndClearEmpties) {
    for (int i = 0; i < 10; ++i)
        MoveTo({0, 0, float(i)});
    StepSeconds(0.6);  // standing still: everything behind the head has expired
    const double now = engine.GetTime().GameTime();
    EXPECT_LE(trail->PointCount(), 2);
    for (int i = 0; i < trail->PointCount(); ++i)
        EXPECT_LE(now - trail->PointAt(i).birth, trail->time + 1e-4);
    EXPECT_EQ(Head().position, Vector3(0, 0, 9));

    trail->emitting = false;
    StepSeconds(0.6);
    EXPECT_EQ(trail->PointCount(), 0);

    trail->emitting = true;
    for (int i = 0; i < 4; ++i)
        MoveTo({float(i), 0, 0});
    EXPECT_GT(trail->PointCount(), 0);
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0);
}

TEST_F(TrailRendererTest, RegistersWithTheRenderWorldWhileEnabled) {
    auto& world = engine.Module<engine::RenderWorld>();
    EXPECT_EQ(world.Trails(), std::vector<TrailRenderer*>{trail});
    trail->SetEnabled(false);
    EXPECT_TRUE(world.Trails().empty());
}

}  // namespace

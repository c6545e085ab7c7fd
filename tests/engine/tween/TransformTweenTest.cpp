// Transform shortcuts on scene objects, run by the engine's frame loop.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::QuaternionFromEuler;
using engine::SceneObject;
using engine::Tween;
using engine::Vector3;

constexpr float kTolerance = 1e-4f;

// Runs the tweens through the whole engine, so they act on real scene objects and are advanced by
// StepFrames(). 30 frames are half of the 1 s tweens used here.
class TransformTweenTest : public testsupport::EngineFixture {
protected:
    // A reference to the engine's own tween engine; a separate one would not be advanced by the
    // frame loop.
    engine::TweenEngine& tweens = engine.Tweens();
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, kTolerance);
    EXPECT_NEAR(a.y, b.y, kTolerance);
    EXPECT_NEAR(a.z, b.z, kTolerance);
}

// A quaternion and its negative describe the same rotation, hence the absolute value. The dot
// product is the cosine of half the angle between the two, so the threshold accepts about half a
// degree.
bool SameRotation(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::abs(glm::dot(a, b)) > 1 - 1e-5f;
}

TEST_F(TransformTweenTest, MovesAndScalesInWorldAndLocalSpace) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetLocalPosition({10, 0, 0});
    SceneObject* world = parent->CreateChild("world");
    SceneObject* local = parent->CreateChild("local");
    SceneObject* axis = scene.CreateObject("axis");
    axis->SetLocalPosition({1, 2, 3});
    tweens.Move(world, {20, 0, 0}, 1).SetEase(Ease::Linear);
    tweens.LocalMove(local, {0, 4, 0}, 1).SetEase(Ease::Linear);
    // Tweens one axis, from 2 to 6; x and z must keep their 1 and 3.
    tweens.LocalMoveY(axis, 6, 1).SetEase(Ease::Linear);
    tweens.Scale(local, 3, 1).SetEase(Ease::Linear);
    tweens.ScaleZ(axis, 0, 1).SetEase(Ease::Linear);
    StepFrames(30);
    // The object starts at the parent's (10, 0, 0), so half way to (20, 0, 0) in world space is
    // 15, which is 5 relative to the parent.
    ExpectNear(world->Position(), {15, 0, 0});
    ExpectNear(world->LocalPosition(), {5, 0, 0});
    ExpectNear(local->LocalPosition(), {0, 2, 0});
    ExpectNear(local->LocalScale(), {2, 2, 2});
    ExpectNear(axis->LocalPosition(), {1, 4, 3});
    ExpectNear(axis->LocalScale(), {1, 1, 0.5f});
    StepFrames(30);
    ExpectNear(world->Position(), {20, 0, 0});
    EXPECT_EQ(local->LocalPosition(), (Vector3{0, 4, 0}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TransformTweenTest, RotationsSlerpTowardsEulerAndQuaternionTargets) {
    SceneObject* euler = scene.CreateObject("euler");
    SceneObject* quat = scene.CreateObject("quat");
    SceneObject* relative = scene.CreateObject("relative");
    relative->SetLocalEulerAngles({0, 10, 0});
    // The type of the target picks the overload: a Vector3 holds Euler angles in degrees, a
    // Quaternion is used as it is.
    tweens.LocalRotate(euler, Vector3{0, 90, 0}, 1).SetEase(Ease::Linear);
    tweens.Rotate(quat, QuaternionFromEuler({90, 0, 0}), 1).SetEase(Ease::Linear);
    // Keeps the default ease, so its half-way angle isn't linear and only the end is checked: 10 +
    // 30 = 40 degrees.
    tweens.LocalRotate(relative, Vector3{0, 30, 0}, 1).SetRelative();
    StepFrames(30);
    EXPECT_TRUE(SameRotation(euler->LocalRotation(), QuaternionFromEuler({0, 45, 0})));
    EXPECT_TRUE(SameRotation(quat->Rotation(), QuaternionFromEuler({45, 0, 0})));
    StepFrames(30);
    EXPECT_TRUE(SameRotation(euler->LocalRotation(), QuaternionFromEuler({0, 90, 0})));
    EXPECT_NEAR(relative->LocalEulerAngles().y, 40, 1e-3f);
}

TEST_F(TransformTweenTest, ATweenOnADestroyedObjectIsKilledBeforeItTouchesIt) {
    SceneObject* o = scene.CreateObject("doomed");
    int kills = 0;
    Tween t = tweens.LocalMove(o, {0, 10, 0}, 1).OnKill([&] { ++kills; });
    // Still in its delay when the object dies, so a waiting tween must be found dead as well as a
    // running one. It has no OnKill, which is why kills ends at 1.
    Tween later = tweens.Scale(o, 2, 1).SetDelay(0.5f);
    StepFrames(10);
    EXPECT_TRUE(tweens.IsTweening(o));
    scene.Destroy(o);
    StepFrames(2);  // freed at the end of the first frame; the next must not touch it
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TransformTweenTest, KillByObjectAndNullObjects) {
    SceneObject* o = scene.CreateObject("o");
    tweens.LocalMove(o, {1, 0, 0}, 1);
    tweens.Scale(o, 2, 1);
    // Shortcuts make the object the target of their tweens, so both are found by it. With `true`
    // they jump to their ends first, without a frame in between.
    EXPECT_EQ(tweens.Kill(o, true), 2);
    EXPECT_EQ(o->LocalPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(o->LocalScale(), (Vector3{2, 2, 2}));
    // A null object is refused when the tween is made, not later in the frame loop.
    EXPECT_THROW(tweens.Move(nullptr, {0, 0, 0}, 1), std::invalid_argument);
    EXPECT_THROW(tweens.Rotate(nullptr, Vector3{0, 0, 0}, 1), std::invalid_argument);
}

}  // namespace

/*
 * Checks the camera's projections against points worked out by hand. The fixture gives the camera
 * an arbitrary position and rotation, and test points are written in the camera's own axes and
 * then moved into the world, so a projection that ignored the object's transform would fail.
 * Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right, with the
 * distance along the view direction as z.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <stdexcept>

#include "engine/render/MeshFactory.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Camera;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 60-degree camera on a 540 x 960 portrait screen, somewhere in the world, turned and tilted.
class CameraTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* object = scene.CreateObject("camera");
    Camera* camera = object->AddComponent<Camera>();
    engine::Quaternion rotation = engine::QuaternionFromEuler({12, 35, 0});
    Vector3 position{1, 2, -3};
    const float aspect = 540.0f / 960.0f;
    // Half the vertical view angle. At depth d the visible half-height is tanHalf * d and the
    // half-width is that times aspect, so at depth 6 the top edge lies about 3.46 above the axis.
    const float tanHalf = std::tan(glm::radians(30.0f));

    CameraTest() {
        engine.Module<engine::RenderWorld>().SetScreenSize(540, 960);
        object->SetPosition(position);
        object->SetRotation(rotation);
    }
    /// A world point given in the camera's own axes (right, up, forward).
    Vector3 InCameraAxes(const Vector3& local) const { return position + rotation * local; }
};

TEST_F(CameraTest, ViewMatrixLooksAlongTheObjectsForward) {
    const engine::Matrix4 view = camera->ViewMatrix();
    ExpectNear(Vector3(view * engine::Vector4(position, 1)), {0, 0, 0});
    // GL view space: forward is -Z, the object's right and up stay right and up.
    ExpectNear(Vector3(view * engine::Vector4(InCameraAxes({0, 0, 4}), 1)), {0, 0, -4});
    ExpectNear(Vector3(view * engine::Vector4(InCameraAxes({2, 1, 0}), 1)), {2, 1, 0});
    EXPECT_FLOAT_EQ(camera->Aspect(), aspect);
}

TEST_F(CameraTest, WorldToViewportPointMapsTheFrustumEdges) {
    struct Case {
        const char* name;
        Vector3 local;  // in the camera's axes
        Vector3 viewport;
    };
    // In "halfway up left" the half-width at depth 4 is tanHalf * aspect * 4, so the point is half
    // of it to the left: x = 0.5 - 0.5 / 2 = 0.25. It is a quarter of the half-height up: y = 0.5
    // + 0.25 / 2 = 0.625. The z stays a signed distance in world units, which is how a caller can
    // tell that a point is behind the camera.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, tanHalf * 6, 6}, {0.5f, 1, 6}},
        {"bottom edge", {0, -tanHalf * 6, 6}, {0.5f, 0, 6}},
        {"right edge", {tanHalf * aspect * 3, 0, 3}, {1, 0.5f, 3}},
        {"halfway up left", {-tanHalf * aspect * 2, tanHalf * 1, 4}, {0.25f, 0.625f, 4}},
        {"behind", {0, 0, -5}, {0.5f, 0.5f, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(camera->WorldToViewportPoint(InCameraAxes(c.local)), c.viewport);
    }
}

TEST_F(CameraTest, ViewportPointToRayStartsOnTheNearPlaneAndInvertsTheProjection) {
    camera->SetClipPlanes(0.5f, 100);
    const engine::Ray centre = camera->ViewportPointToRay({0.5f, 0.5f});
    ExpectNear(centre.direction, object->Forward());
    ExpectNear(centre.origin, position + object->Forward() * 0.5f);

    for (const Vector2 v :
         {Vector2(0, 0), Vector2(1, 1), Vector2(0.2f, 0.9f), Vector2(0.7f, 0.1f)}) {
        const engine::Ray ray = camera->ViewportPointToRay(v);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // Any point further along the ray must project back to the viewport point it came from.
        // Only x and y are compared, because 7 units along a slanted ray is less than 7 units of
        // depth.
        const Vector3 back = camera->WorldToViewportPoint(ray.origin + ray.direction * 7.0f);
        EXPECT_NEAR(back.x, v.x, 1e-4f);
        EXPECT_NEAR(back.y, v.y, 1e-4f);
    }
}

TEST_F(CameraTest, OrthographicViewSpansTwiceItsSize) {
    camera->SetOrthographic(true, 4);
    // The size is the half-height, so the view is 8 units high and y = -2 maps to 0.5 - 2 / 8 =
    // 0.25. Depth 9 has no effect on x and y.
    ExpectNear(camera->WorldToViewportPoint(InCameraAxes({0, 4, 9})), {0.5f, 1, 9});
    ExpectNear(camera->WorldToViewportPoint(InCameraAxes({-4 * aspect, -2, 9})), {0, 0.25f, 9});
    // Orthographic rays are parallel: the viewport point shifts the origin across the near plane
    // and leaves the direction alone.
    const engine::Ray corner = camera->ViewportPointToRay({1, 1});
    ExpectNear(corner.direction, object->Forward());
    ExpectNear(corner.origin, InCameraAxes({4 * aspect, 4, camera->NearClip()}));
}

// The view mirrors Z, so a face wound counter-clockwise towards the camera reads clockwise on
// screen; the renderer's culling depends on it.
TEST_F(CameraTest, FacesTowardsTheCameraAppearClockwiseOnScreen) {
    object->SetPosition({0, 0, -5});
    // No rotation: from z = -5 the camera looks along +Z at the quad in the XY plane.
    object->SetRotation(engine::Quaternion(1, 0, 0, 0));
    auto quad = engine::MeshFactory::Quad(2, 2);  // faces -Z, towards the camera
    const Vector3 a = camera->WorldToViewportPoint(quad->positions[quad->indices[0]]);
    const Vector3 b = camera->WorldToViewportPoint(quad->positions[quad->indices[1]]);
    const Vector3 c = camera->WorldToViewportPoint(quad->positions[quad->indices[2]]);
    // Twice the triangle's signed area in viewport space. With y pointing up, a negative value
    // means clockwise.
    const float signedArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_LT(signedArea, 0);
    // And the object's right is the screen's right.
    EXPECT_GT(camera->WorldToViewportPoint({1, 0, 0}).x, 0.5f);
}

TEST_F(CameraTest, BadClipPlanesAndScreenSizesThrow) {
    EXPECT_THROW(camera->SetClipPlanes(0, 10), std::invalid_argument);
    EXPECT_THROW(camera->SetClipPlanes(5, 5), std::invalid_argument);
    EXPECT_THROW(engine.Module<engine::RenderWorld>().SetScreenSize(0, 960), std::invalid_argument);
    // The rejected calls must leave the earlier state in place: the near plane the camera started
    // with and the fixture's screen size.
    EXPECT_FLOAT_EQ(camera->NearClip(), 0.3f);
    EXPECT_FLOAT_EQ(camera->Aspect(), aspect);
}

}  // namespace

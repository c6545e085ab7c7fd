// SoftBodyWorld: a collider that grows while a body rests on it, by its size or by its object's
// scale (as a tween does, a little each step), carries the body up with its top.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "tests/engine/physics/softbody/SoftBodyScene.h"

namespace {

using engine::Vector3;

class SoftBodyWorldTest : public testsupport::SoftBodyScene,
                          public ::testing::WithParamInterface<bool> {};

TEST_P(SoftBodyWorldTest, ABodyRidesTheTopOfAGrowingCollider) {
    const bool byScale = GetParam();
    auto* pedestal = scene.CreateObject("Pedestal");
    pedestal->SetPosition({0, -0.5f, 0});  // a 1 m box, its top at 0
    auto* box = pedestal->AddComponent<engine::BoxCollider>();
    box->SetSize({4, 1, 4});
    pedestal->AddComponent<engine::SoftBodyCollider>();
    engine::SoftBodySolver* solver = nullptr;
    engine::ClothActor* body = AddBody(solver);
    Simulate(1);
    EXPECT_NEAR(testsupport::BodyShape::Of(*body).lowest, 0, 0.05f) << "resting on the top";

    // From 1 m to 2 m tall over a second: the top rises to 0.5.
    float height = 1;
    Simulate(1, [&] {
        height = std::min(2.0f, height + 0.02f);
        if (byScale)
            pedestal->SetLocalScale({1, height, 1});
        else
            box->SetSize({4, height, 4});
    });
    Simulate(0.5f);
    const testsupport::BodyShape shape = testsupport::BodyShape::Of(*body);
    EXPECT_TRUE(shape.finite);
    EXPECT_NEAR(shape.lowest, 0.5f, 0.06f) << "on the new top";
}

INSTANTIATE_TEST_SUITE_P(SizeOrScale, SoftBodyWorldTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ByScale" : "BySize"; });

}  // namespace

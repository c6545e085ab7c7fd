/*
 * Checks the search by name through a small tree of scene objects that holds two objects called
 * "target" at different depths, so that the result reveals the search order.
 */
#include <stdexcept>

#include "game/app/SceneObjectExtention.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::SceneObjectExtention;

class SceneObjectExtentionTest : public testsupport::EngineFixture {};

TEST_F(SceneObjectExtentionTest, FindObjectSearchesDepthFirstParentFirstInactiveIncluded) {
    // root
    // +- branch (inactive)
    // |  +- leaf
    // |     +- target      <- found first: depth-first
    // +- target            <- found first only by a breadth-first search
    engine::SceneObject* root = scene.CreateObject("root");
    engine::SceneObject* branch = root->CreateChild("branch");
    engine::SceneObject* deep = branch->CreateChild("leaf")->CreateChild("target");
    engine::SceneObject* shallow = root->CreateChild("target");
    // Deactivated before the searches, so finding `deep` also proves that inactive branches are
    // entered.
    branch->SetActive(false);

    EXPECT_EQ(SceneObjectExtention::FindObject(root, "target"), deep);
    // The starting object itself is a candidate, and is tested before its children.
    EXPECT_EQ(SceneObjectExtention::FindObject(root, "root"), root);
    EXPECT_EQ(SceneObjectExtention::FindObject(shallow, "target"), shallow);
    EXPECT_EQ(SceneObjectExtention::FindObject(branch, "leaf"), deep->Parent());
    EXPECT_EQ(SceneObjectExtention::FindObject(branch, "root"), nullptr) << "only downwards";
    EXPECT_EQ(SceneObjectExtention::FindObject(root, "missing"), nullptr);
    // A null start is a caller's error and throws, while a name that is not found just gives null.
    EXPECT_THROW(SceneObjectExtention::FindObject(nullptr, "root"), std::invalid_argument);
}

}  // namespace

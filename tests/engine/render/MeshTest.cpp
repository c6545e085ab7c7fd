#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/MeshFactory.h"

namespace {

using engine::Mesh;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two faces meet at the edge 0-1: a flat one (+Y) with twice the area of an upright one (+Z).
// Vertex 4 belongs to no face.
TEST(MeshTest, RecalculateNormalsWeighsFacesByArea) {
    Mesh mesh("hinge");
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {0, 1, 0}, {5, 5, 5}};
    mesh.indices = {0, 2, 1, 0, 1, 3};
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals.size(), 5u);
    const Vector3 shared = glm::normalize(Vector3(0, 2, 1));
    ExpectNear(mesh.normals[0], shared);
    ExpectNear(mesh.normals[1], shared);
    ExpectNear(mesh.normals[2], {0, 1, 0});
    ExpectNear(mesh.normals[3], {0, 0, 1});
    ExpectNear(mesh.normals[4], {0, 1, 0});
}

// On a sphere the smooth normals point (almost) radially outwards; the soft body recomputes them
// every frame into the same array.
TEST(MeshTest, RecalculateNormalsOnASphereIsRadialAndReusesTheArray) {
    auto mesh = engine::MeshFactory::Icosphere(2.0f, 3);
    const Vector3* storage = mesh->normals.data();
    for (Vector3& n : mesh->normals)
        n = {1, 0, 0};
    mesh->RecalculateNormals();
    EXPECT_EQ(mesh->normals.data(), storage);
    for (size_t i = 0; i < mesh->positions.size(); ++i)
        ASSERT_GT(glm::dot(mesh->normals[i], glm::normalize(mesh->positions[i])), 0.999f) << i;
}

// Stale normals stay as they were until asked for; then they are those of the moved positions.
TEST(MeshTest, StaleNormalsAreRecalculatedWhenNextNeeded) {
    auto mesh = engine::MeshFactory::Icosphere(1.0f, 1);
    for (Vector3& p : mesh->positions)
        p = {-p.y, p.x, p.z};  // a quarter turn about z: the normals turn with it
    const std::vector<Vector3> before = mesh->normals;
    mesh->MarkNormalsStale();
    EXPECT_EQ(mesh->normals, before) << "nothing recalculated yet";
    mesh->EnsureNormals();
    for (size_t i = 0; i < mesh->positions.size(); ++i)
        ASSERT_GT(glm::dot(mesh->normals[i], glm::normalize(mesh->positions[i])), 0.99f) << i;
    const std::vector<Vector3> fresh = mesh->normals;
    mesh->normals[0] = {9, 9, 9};
    mesh->EnsureNormals();
    EXPECT_EQ(mesh->normals[0], Vector3(9, 9, 9)) << "up to date: left alone";
}

TEST(MeshTest, RecalculateNormalsRejectsAnIndexPastThePositions) {
    Mesh mesh("broken");
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.indices = {0, 1, 3};
    EXPECT_THROW(mesh.RecalculateNormals(), std::invalid_argument);
}

TEST(MeshTest, MarkChangedBumpsTheVersionAndRecomputesBounds) {
    Mesh mesh;
    EXPECT_EQ(mesh.GetBounds().Size(), Vector3(0));
    mesh.positions = {{-1, 0, 2}, {3, -4, 1}};
    const uint64_t before = mesh.Version();
    mesh.MarkChanged();
    EXPECT_EQ(mesh.Version(), before + 1);
    ExpectNear(mesh.GetBounds().min, {-1, -4, 1});
    ExpectNear(mesh.GetBounds().max, {3, 0, 2});
    ExpectNear(mesh.GetBounds().Center(), {1, -2, 1.5f});

    mesh.positions[1].y = 6;
    mesh.MarkChanged();
    EXPECT_EQ(mesh.Version(), before + 2);
    ExpectNear(mesh.GetBounds().max, {3, 6, 2});
}

}  // namespace

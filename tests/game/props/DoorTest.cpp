// Doors as the level builds them: contacts on the centre and the buttons step the door open. The
// first only flashes the buttons and still shows "5"; each later one sinks the centre a fifth of
// the way, presses the buttons deeper and counts down; the sixth shows "0", brings the centre to
// -2 and drops the side panels 1.8 s later. A bullet on the centre does not count, on a button it
// does. A real soft body rolling into the door presses its button.
#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/CollisionListener.h"
#include "game/props/Door.h"
#include "game/props/DoorBuilder.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class DoorTest : public testsupport::ItemsFixture {
protected:
    engine::SceneObject* door = nullptr;
    engine::SceneObject* bullet = nullptr;
    engine::Material* material = nullptr;

    void Build(const engine::Vector3& at) {
        engine::SceneObject* root = Scene().CreateObject("Background");
        game::LevelDoor d;
        d.position = at;
        game::DoorBuilder::BuildDoors(*root, {d});
        door = root->Find("Doors/Door0");
        material = door->GetComponent<game::Door>()->_materialButton.get();
        bullet = Scene().CreateObject("BulletCell(Clone)");
        bullet->SetPosition({-40, 0, 0});
        bullet->AddComponent<engine::SphereCollider>();
        StepFrames(1);
    }

    /// A contact on the door's part at `path` ("Center", "Buttons/Button1") by `by`.
    void Hit(const char* path, engine::Collider* by) {
        engine::Collision c;
        c.collider = by;
        door->Find(path)->GetComponent<game::CollisionListener>()->OnCollisionEnter(c);
    }

    /// The digits active under a number holder, as one string ("5"; "" for none).
    std::string Shown(const char* holder) {
        std::string shown;
        for (auto* r : door->FindDeep(holder)->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->Owner().ActiveInHierarchy()) shown += r->Owner().Name();
        return shown;
    }
    float CenterY() { return door->Find("Center")->LocalPosition().y; }
    float SideY() { return door->Find("Side")->LocalPosition().y; }
    float ButtonDepth() { return door->Find("Buttons")->LocalScale().z; }
    int Green() { return static_cast<int>(std::lround(material->GetColor("_BaseColor").g * 255)); }
};

TEST_F(DoorTest, SixContactsCountDownSinkTheCentreAndDropTheSides) {
    Build({20, 0, 0});
    EXPECT_EQ(Shown("NumbersLeft"), "5");
    EXPECT_EQ(Shown("NumbersRight"), "5");
    const struct {
        const char* shown;
        float center, depth;
    } steps[] = {{"5", 0, 1},         {"4", -0.4f, 0.82f}, {"3", -0.8f, 0.64f},
                 {"2", -1.2f, 0.46f}, {"1", -1.6f, 0.28f}, {"0", -2, 0.1f}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        Hit(i % 2 ? "Center" : "Buttons/Button1", other);
        StepFrames(2);  // into the flash
        if (i < 5) {
            EXPECT_GT(Green(), 192) << "the buttons flash";
        }
        StepSeconds(0.3);
        EXPECT_EQ(Shown("NumbersLeft"), steps[i].shown);
        EXPECT_EQ(Shown("NumbersRight"), steps[i].shown);
        EXPECT_NEAR(CenterY(), steps[i].center, 1e-4f);
        EXPECT_NEAR(ButtonDepth(), steps[i].depth, 1e-4f);
        EXPECT_EQ(Green(), 192) << "back to the button colour";
    }
    EXPECT_EQ(material->GetFloat("_OutlineWidth"), 0) << "the pulse ends with the last step";
    StepSeconds(1.3);  // 1.6 s after the sixth: the sides still stand
    EXPECT_EQ(SideY(), 0);
    StepSeconds(1.2);
    EXPECT_NEAR(SideY(), -2.19f, 1e-4f);
    EXPECT_EQ(Shown("NumbersLeft"), "0");

    Hit("Center", other);  // later contacts change nothing
    StepSeconds(0.3);
    EXPECT_EQ(Shown("NumbersLeft"), "0");
    EXPECT_NEAR(CenterY(), -2, 1e-4f);
}

TEST_F(DoorTest, TheButtonOutlinePulsesWhileTheDoorWaits) {
    Build({20, 0, 0});
    float low = 10, high = 0;
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        low = std::min(low, material->GetFloat("_OutlineWidth"));
        high = std::max(high, material->GetFloat("_OutlineWidth"));
    }
    EXPECT_LT(low, 0.3f);
    EXPECT_GT(high, 2.7f);
    EXPECT_LE(high, 3);
}

TEST_F(DoorTest, ABulletOnTheCentreIsIgnoredOnAButtonItCounts) {
    Build({20, 0, 0});
    auto* shot = bullet->GetComponent<engine::Collider>();
    Hit("Center", shot);
    Hit("Center", shot);
    StepSeconds(0.3);
    EXPECT_EQ(Green(), 192);
    Hit("Buttons/Button0", shot);  // the first counted contact
    Hit("Buttons/Button2", other);
    StepSeconds(0.3);
    EXPECT_EQ(Shown("NumbersLeft"), "4");
    EXPECT_NEAR(CenterY(), -0.4f, 1e-4f);
}

TEST_F(DoorTest, ABodyRollingIntoTheDoorPressesItsButton) {
    engine::RoadPiece piece;
    piece.length = 12;
    engine::SceneObject* road = Scene().CreateObject("Road");
    road->SetPosition({0, 0, -2});
    road->AddComponent<engine::MeshCollider>()->SetMesh(engine::MeshFactory::Road(piece));
    road->AddComponent<engine::SoftBodyCollider>();
    engine::SceneObject* solver = Scene().CreateObject("Solver");
    solver->AddComponent<engine::SoftBodySolver>();
    engine::SceneObject* o = Scene().CreateObject("Body", solver);
    o->SetActive(false);  // the mesh before Awake
    auto* rolling = o->AddComponent<engine::ClothActor>();
    rolling->sourceMesh = engine::MeshFactory::Icosphere(0.5f, 3);
    o->SetPosition({0, 0.55f, 0});
    o->SetActive(true);
    Build({0, 0, 4});
    StepSeconds(1);  // the body settles on the road
    ASSERT_EQ(Green(), 192);
    int flash = 192;
    for (int i = 0; i < 240; ++i) {
        rolling->AddForce({0, 0, 2}, engine::ForceMode::Acceleration);
        StepFrames(1);
        flash = std::max(flash, Green());
    }
    EXPECT_GT(flash, 220) << "the buttons flashed";
    EXPECT_LT(rolling->WorldBounds().max.z, 4) << "the closed door stops the body";
}

}  // namespace

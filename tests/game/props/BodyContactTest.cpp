// The soft body presses props: its own touches of a prop's static collider reach the prop's
// CollisionListener, whose handler sees one Enter, then a Stay each step, with the other side on
// layer "PlayerBody"; the collider's object sees the Exit once the body has rolled off. A button
// the body never touches, or whose collider is disabled, gets nothing.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/softbody/ClothActor.h"
#include "engine/physics/softbody/SoftBodyCollider.h"
#include "engine/physics/softbody/SoftBodySolver.h"
#include "engine/render/MeshFactory.h"
#include "game/props/CollisionListener.h"
#include "tests/game/props/PropsFixture.h"

namespace {

// One line per call, consecutive Stays as one: "Enter:Layer", "Stay:Layer", "Exit:Layer".
void Note(std::vector<std::string>& calls, const char* what, const engine::Collision& c) {
    const std::string line =
        std::string(what) + ":" + engine::PhysicsWorld::LayerName(c.collider->Owner().Layer());
    if (calls.empty() || calls.back() != line || line.rfind("Stay", 0) != 0) calls.push_back(line);
}

// A door's handler: what the relay forwards.
class DoorHandler : public game::Element, public game::IColliderCollisionListener {
public:
    std::vector<std::string>* calls = nullptr;
    void OnHitEnter(const engine::Collision& c, engine::Collider& /*sender*/) override {
        Note(*calls, "Enter", c);
    }
    void OnHitStay(const engine::Collision& c, engine::Collider& /*sender*/) override {
        Note(*calls, "Stay", c);
    }
};

// The end of a collision, seen on the button's own object (the relay forwards only the two above).
class ExitLog : public engine::Component {
public:
    std::vector<std::string>* calls = nullptr;
    void OnCollisionExit(const engine::Collision& c) override { Note(*calls, "Exit", c); }
};

class BodyContactTest : public testsupport::PropsFixture {
protected:
    engine::ClothActor* body = nullptr;

    void BuildRoadAndBody() {
        engine::RoadPiece piece;
        piece.length = 20;
        engine::SceneObject* road = Scene().CreateObject("Road");
        road->SetPosition({0, 0, -2});
        road->AddComponent<engine::MeshCollider>()->SetMesh(engine::MeshFactory::Road(piece));
        road->AddComponent<engine::SoftBodyCollider>();
        engine::SceneObject* root = Scene().CreateObject("Solver");
        root->AddComponent<engine::SoftBodySolver>();
        engine::SceneObject* o = Scene().CreateObject("Body", root);
        o->SetActive(false);  // the mesh before Awake
        body = o->AddComponent<engine::ClothActor>();
        body->sourceMesh = engine::MeshFactory::Icosphere(0.5f, 3);
        o->SetPosition({0, 0.55f, 0});
        o->SetActive(true);
    }

    /// A door button: a low static box across the road at (x, z), relaying to its own door.
    void AddButton(const std::string& name, float x, float z, bool enabled,
                   std::vector<std::string>& calls) {
        engine::SceneObject* door = Scene().CreateObject(name + "Door");
        door->AddComponent<DoorHandler>()->calls = &calls;
        engine::SceneObject* button = Scene().CreateObject(name);
        button->SetPosition({x, 0.03f, z});
        auto* box = button->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 0.06f, 0.5f});
        box->SetEnabled(enabled);
        button->AddComponent<engine::SoftBodyCollider>();
        button->AddComponent<game::CollisionListener>()->listener = door;
        button->AddComponent<ExitLog>()->calls = &calls;
    }
};

TEST_F(BodyContactTest, ARollingBodyPressesTheButtonItCrossesOnly) {
    BuildRoadAndBody();
    std::vector<std::string> pressed, far, off;
    AddButton("Button", 0, 2.5f, true, pressed);
    AddButton("Far", 6, 2.5f, true, far);
    AddButton("Off", 0, 4.5f, false, off);
    StepSeconds(1);  // the relays start; the body settles on the road
    for (int i = 0; i < 300; ++i) {
        body->AddForce({0, 0, 2}, engine::ForceMode::Acceleration);
        StepFrames(1);
    }
    ASSERT_GT(body->WorldBounds().min.z, 6) << "the body has not rolled past the buttons";

    EXPECT_EQ(pressed,
              (std::vector<std::string>{"Enter:PlayerBody", "Stay:PlayerBody", "Exit:PlayerBody"}));
    EXPECT_TRUE(far.empty());
    EXPECT_TRUE(off.empty());
}

}  // namespace

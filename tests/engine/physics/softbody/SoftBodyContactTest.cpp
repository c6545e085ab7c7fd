// The soft body's own touches of colliders reach the touched collider's components as collisions
// (Enter once, Stay each step, Exit once it has rolled off) with the body's proxy as the other
// side; the proxy's components see the mirror. Colliders it never touches, or that are disabled,
// get nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/engine/physics/softbody/SoftBodyScene.h"

namespace {

using engine::Vector3;

// Records its object's collisions, consecutive Stays as one: "Enter:Other:Layer", "Stay:...".
class ContactLog : public engine::Component {
public:
    std::vector<std::string> calls;
    std::vector<engine::Collision> enters;
    void OnCollisionEnter(const engine::Collision& c) override {
        enters.push_back(c);
        Note("Enter", c);
    }
    void OnCollisionStay(const engine::Collision& c) override { Note("Stay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("Exit", c); }

private:
    void Note(const char* what, const engine::Collision& c) {
        const engine::SceneObject& other = c.collider->Owner();
        std::string line = std::string(what) + ":" + other.Name() + ":" +
                           engine::PhysicsWorld::LayerName(other.Layer());
        if (calls.empty() || calls.back() != line || line.rfind("Stay", 0) != 0)
            calls.push_back(line);
    }
};

class SoftBodyContactTest : public testsupport::SoftBodyScene {
protected:
    /// A low box across the road at `z` ("a button"), 6 cm high, that particles collide with.
    ContactLog* AddButton(const char* name, float x, float z, bool enabled = true) {
        auto* o = scene.CreateObject(name);
        o->SetPosition({x, 0.03f, z});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 0.06f, 0.5f});
        box->SetEnabled(enabled);
        o->AddComponent<engine::SoftBodyCollider>();
        return o->AddComponent<ContactLog>();
    }

    /// Frames of the whole engine (rigid world, soft bodies, contact callbacks), `each` before one.
    template <class F>
    void Run(double seconds, F&& each) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            each();
            engine.Step(testsupport::kFrame);
        }
    }
};

TEST_F(SoftBodyContactTest, ABodyRollingOverAButtonEntersStaysAndExitsOnce) {
    AddRoad();
    engine::SoftBodySolver* solver = nullptr;
    engine::ClothActor* body = AddBody(solver);
    ContactLog* button = AddButton("Button", 0, 2.5f);
    ContactLog* far = AddButton("Far", 6, 2.5f);
    ContactLog* off = AddButton("Off", 0, 4.5f, false);
    Run(1, [] {});  // settle on the road
    ContactLog* proxy = body->ProxyCollider()->Owner().AddComponent<ContactLog>();
    Run(5, [&] { body->AddForce({0, 0, 2}, engine::ForceMode::Acceleration); });
    ASSERT_GT(body->WorldBounds().min.z, 6) << "the body has not rolled past the buttons";

    EXPECT_EQ(button->calls,
              (std::vector<std::string>{"Enter:BodyProxy:PlayerBody", "Stay:BodyProxy:PlayerBody",
                                        "Exit:BodyProxy:PlayerBody"}));
    EXPECT_TRUE(far->calls.empty());
    EXPECT_TRUE(off->calls.empty());
    // The proxy sees the button (and the road it rolls on, which it never leaves).
    EXPECT_EQ(std::count(proxy->calls.begin(), proxy->calls.end(), "Enter:Button:Default"), 1);
    EXPECT_EQ(std::count(proxy->calls.begin(), proxy->calls.end(), "Exit:Button:Default"), 1);

    // The collision names the proxy's body and where the particles touch the button.
    ASSERT_EQ(button->enters.size(), 1u);
    const engine::Collision& hit = button->enters[0];
    EXPECT_EQ(hit.rigidbody, body->ProxyCollider()->AttachedRigidbody());
    EXPECT_GT(hit.relativeVelocity.z, 0.1f);  // the body comes along +Z
    ASSERT_GT(hit.contactCount, 0);
    for (int i = 0; i < hit.contactCount; ++i) {
        const engine::ContactPoint& c = hit.contacts[i];
        EXPECT_NEAR(c.point.x, 0, 1.01f);
        EXPECT_GT(c.point.y, -0.01f);
        EXPECT_LT(c.point.y, 0.07f);
        EXPECT_NEAR(c.point.z, 2.5f, 0.26f);
        EXPECT_NEAR(glm::length(c.normal), 1, 1e-3f);
        EXPECT_LE(c.separation, 0.01f);
    }
}

// A dynamic crate is touched twice over: by the proxy in the rigid world and by the particles.
// The two make one collision, which begins once and lasts while the body leans on it.
TEST_F(SoftBodyContactTest, ProxyAndParticlesTouchingOneDynamicBodyMakeOneCollision) {
    AddRoad();
    engine::SoftBodySolver* solver = nullptr;
    engine::ClothActor* body = AddBody(solver);
    auto* crate = scene.CreateObject("Crate");
    crate->SetPosition({0, 0.5f, 1.6f});
    crate->AddComponent<engine::RigidBody>()->SetMass(200);
    crate->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 1});
    crate->AddComponent<engine::SoftBodyCollider>();
    ContactLog* log = crate->AddComponent<ContactLog>();
    Run(1, [] {});
    Run(3, [&] { body->AddForce({0, 0, 3}, engine::ForceMode::Acceleration); });
    const auto count = [&](const char* line) {
        return std::count(log->calls.begin(), log->calls.end(), line);
    };
    EXPECT_EQ(count("Enter:BodyProxy:PlayerBody"), 1);
    EXPECT_EQ(count("Exit:BodyProxy:PlayerBody"), 0);
    EXPECT_GT(body->WorldBounds().max.z, 1.0f) << "the body leans on the crate's face";
}

}  // namespace

// CollisionListener and TriggerListener: contacts of the relay's collider reach the first handler
// on the listener or its children, with the relay's collider as sender; without a handler each
// contact logs "Not Implemented : ..."; without a listener contacts are ignored.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/props/CollisionListener.h"
#include "game/props/TriggerListener.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

// Both listener interfaces sit on one component, so collision and trigger contacts land in the
// same list in the order they arrive. The two OnHitEnter overloads differ only in their first
// parameter: a Collision for solid contacts, a Collider for triggers.
class Handler : public game::Element,
                public game::IColliderCollisionListener,
                public game::IColliderTriggerListener {
public:
    std::vector<std::string> calls;  // "What:other:sender"
    void OnHitEnter(const engine::Collision& c, engine::Collider& sender) override {
        Note("CollisionEnter", c.collider, sender);
    }
    void OnHitStay(const engine::Collision& c, engine::Collider& sender) override {
        Note("CollisionStay", c.collider, sender);
    }
    void OnHitEnter(engine::Collider& other, engine::Collider& sender) override {
        Note("TriggerEnter", &other, sender);
    }
    void OnHitExit(engine::Collider& other, engine::Collider& sender) override {
        Note("TriggerExit", &other, sender);
    }

private:
    // Dereferences `other` unchecked, so a Collision handed to the relay must carry a collider. A
    // trigger entry of the prop at the sensor is noted as "TriggerEnter:Prop:Sensor".
    void Note(const char* what, engine::Collider* other, engine::Collider& sender) {
        calls.push_back(std::string(what) + ":" + other->Owner().Name() + ":" +
                        sender.Owner().Name());
    }
};

class RelayTest : public testsupport::FlowFixture {
protected:
    engine::SceneObject* listenerObject = nullptr;
    // Stays null after Build(false); only tests that build with a handler may use it.
    Handler* handler = nullptr;
    engine::SceneObject* sensor = nullptr;
    game::TriggerListener* trigger = nullptr;
    game::CollisionListener* collision = nullptr;
    engine::Collider* other = nullptr;

    // Listener, handler and both relays must be in place before the closing frame, since the
    // relays start in it.
    void Build(bool withHandler, bool withListener = true) {
        listenerObject = Scene().CreateObject("Listener");
        // The handler sits on a child: the relay searches the listener's children too.
        if (withHandler) handler = listenerObject->CreateChild("Inner")->AddComponent<Handler>();
        sensor = Scene().CreateObject("Sensor");
        // The sensor at x 50 and the prop at x -50 stand 100 apart, so the contacts counted are
        // the ones a test makes by hand.
        sensor->SetPosition({50, 0, 0});
        sensor->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        trigger = sensor->AddComponent<game::TriggerListener>();
        collision = sensor->AddComponent<game::CollisionListener>();
        if (withListener) trigger->listener = collision->listener = listenerObject;
        engine::SceneObject* prop = Scene().CreateObject("Prop");
        prop->SetPosition({-50, 0, 0});
        other = prop->AddComponent<engine::BoxCollider>();
        StepFrames(1);  // the relays start
    }
    // Only the collider is filled in, which is the one field Handler reads.
    engine::Collision Hit() const {
        engine::Collision c;
        c.collider = other;
        return c;
    }
};

TEST_F(RelayTest, ContactsReachTheHandlerWithTheRelaysColliderAsSender) {
    Build(true);
    trigger->OnTriggerEnter(*other);
    trigger->OnTriggerExit(*other);
    collision->OnCollisionEnter(Hit());
    collision->OnCollisionStay(Hit());
    // Comparing the whole list also checks the order and that no contact arrives twice.
    EXPECT_EQ(handler->calls, (std::vector<std::string>{
                                  "TriggerEnter:Prop:Sensor", "TriggerExit:Prop:Sensor",
                                  "CollisionEnter:Prop:Sensor", "CollisionStay:Prop:Sensor"}));
}

TEST_F(RelayTest, ListenerWithoutHandlerLogsOnEveryContact) {
    Build(false);
    // Capturing begins after Build, which keeps setup messages out of the counts.
    engine::LogCapture log;
    trigger->OnTriggerEnter(*other);
    trigger->OnTriggerExit(*other);
    collision->OnCollisionEnter(Hit());
    // One line each for the enter and the exit makes 2; the single collision below makes 1 under
    // its own interface name.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not Implemented : IColliderTriggerListener"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Not Implemented : IColliderCollisionListener"),
              1);
}

TEST_F(RelayTest, WithoutListenerContactsAreIgnoredSilently) {
    Build(false, false);
    engine::LogCapture log;
    trigger->OnTriggerEnter(*other);
    collision->OnCollisionStay(Hit());
    // No text is given here, so an error with any wording fails the test.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(RelayTest, DestroyedHandlerCountsAsMissing) {
    Build(true);
    // Only the component goes; its child object and the listener remain. `handler` dangles after
    // the next frame and must not be used again.
    Scene().Destroy(handler);
    StepFrames(1);
    engine::LogCapture log;
    trigger->OnTriggerEnter(*other);
    EXPECT_EQ(log.Count("Not Implemented : IColliderTriggerListener"), 1);
}

}  // namespace

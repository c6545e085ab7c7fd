// Dropper: a trigger contact sets player control's IsDropping to the dropper's value.
#include "engine/physics/Collider.h"
#include "game/props/Dropper.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

class DropperTest : public testsupport::FlowFixture {};

TEST_F(DropperTest, TriggerContactSetsIsDroppingToItsValue) {
    engine::SceneObject* zone = Scene().CreateObject("DropZone");
    zone->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    auto* dropper = zone->AddComponent<game::Dropper>();
    engine::SceneObject* body = Scene().CreateObject("Body");
    body->SetPosition({0, 30, 0});
    auto* bodyCollider = body->AddComponent<engine::SphereCollider>();

    dropper->OnTriggerEnter(*bodyCollider);
    EXPECT_TRUE(s.managers.playerControl->IsDropping());
    dropper->dropEnabled = false;  // a zone that hands the body back
    dropper->OnTriggerEnter(*bodyCollider);
    EXPECT_FALSE(s.managers.playerControl->IsDropping());
}

}  // namespace

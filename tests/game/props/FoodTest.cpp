// Food and fire: only the player's body collects them, by trigger or collision contact.
#include "engine/physics/PhysicsTypes.h"
#include "game/props/Fire.h"
#include "game/props/Food.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class FoodTest : public testsupport::ItemsFixture {};

TEST_F(FoodTest, ShowsWithin15AndSparklesWhenTheBodyTouchesIt) {
    // With the body at 0 the food is 16 away and stays hidden; moving the body to 1.1 leaves 14.9,
    // just inside the range.
    game::Food* food = MakeItem<game::Food>(16);
    StepSeconds(0.5);
    EXPECT_FALSE(food->IsShow());
    MoveBodyTo(1.1f);
    StepSeconds(0.5);
    EXPECT_TRUE(food->IsShow());
    food->OnTriggerEnter(*body);
    // No frame is stepped after the contact, so the food must switch itself off within the call.
    EXPECT_FALSE(food->Owner().ActiveSelf());
    EXPECT_EQ(ActiveNamed("EffectSparkle"), 1);
    EXPECT_EQ(haptics, 1);
    StepSeconds(0.6);  // DestroyAuto returns it after 0.5 s
    EXPECT_EQ(ActiveNamed("EffectSparkle"), 0);
}

TEST_F(FoodTest, ContactsOutsidePlayerBodyAreNotCollected) {
    // At 5 both items are well within showing range, so a refused contact is down to the collider
    // and not to a hidden item.
    game::Food* food = MakeItem<game::Food>(5);
    game::Fire* fire = MakeItem<game::Fire>(5);
    StepSeconds(0.5);
    engine::Collision hit;
    hit.collider = other;
    food->OnTriggerEnter(*other);
    food->OnCollisionEnter(hit);
    fire->OnTriggerEnter(*other);
    fire->OnCollisionEnter(hit);
    EXPECT_TRUE(food->Owner().ActiveSelf());
    EXPECT_TRUE(fire->Owner().ActiveSelf());
    EXPECT_EQ(haptics, 0);
    EXPECT_EQ(ActiveNamed("EffectSparkle"), 0);

    // The same collision is reused with only its collider swapped, so the body alone makes the
    // difference; two pulses in all means one for each item.
    hit.collider = body;
    food->OnCollisionEnter(hit);
    fire->OnCollisionEnter(hit);
    EXPECT_FALSE(food->Owner().ActiveSelf());
    EXPECT_FALSE(fire->Owner().ActiveSelf());
    EXPECT_EQ(haptics, 2);
}

}  // namespace

// Coin, blade and bullet pack: any trigger contact collects them and they leave the level.
#include "game/props/Blade.h"
#include "game/props/BulletPack.h"
#include "game/props/Coin.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class CoinTest : public testsupport::ItemsFixture {
protected:
    game::Level& Level() { return *s.levels.at(0); }
};

// The items differ only in the effect and pulse count they should leave, so one loop drives all
// three.
TEST_F(CoinTest, CollectedItemsLeaveTheLevelWithTheirFeedback) {
    s.managers.level->SetCurrent(&Level());
    struct Case {
        game::PickupItem* item;
        const char* effect;  // the pooled feedback it leaves, or null
        int pulses;
    };
    const Case cases[] = {{MakeItem<game::Coin>(3), "EffectGetScore", 1},
                          {MakeItem<game::Blade>(3), "EffectSparkle", 1},
                          {MakeItem<game::BulletPack>(3), nullptr, 0}};
    for (const Case& c : cases)
        Level().AddPickupItem(c.item);
    StepFrames(1);
    // Of the three items added, Coins() lists only the coin.
    EXPECT_EQ(Level().Coins().size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect ? c.effect : "none");
        // The haptics count runs on across the cases, so each is judged by its own difference: 1,
        // 1, then 0.
        const int before = haptics;
        // The Ref turns null once the object is destroyed, which a raw pointer could not show;
        // c.item must not be used after that.
        engine::Ref<engine::SceneObject> object = &c.item->Owner();
        c.item->OnTriggerEnter(*other);
        EXPECT_EQ(haptics - before, c.pulses);
        if (c.effect) {
            EXPECT_EQ(ActiveNamed(c.effect), 1);
        }
        StepFrames(1);
        EXPECT_FALSE(object);
        // Waiting 0.6 s lets the floating feedback run out, so none is still active at the final
        // check.
        StepSeconds(0.6);
    }
    EXPECT_TRUE(Level().Items().empty());
    EXPECT_TRUE(Level().Coins().empty());
    EXPECT_EQ(ActiveNamed("EffectGetScore") + ActiveNamed("EffectSparkle"), 0);
}

}  // namespace

// ItemFactory: a level file's items are placed in the space of the level's background (a row
// spread evenly, both ends included) under the factory's container, and listed in the level.
#include "game/props/ItemFactory.h"

#include "game/level/Level.h"
#include "game/props/Coin.h"
#include "game/props/Gem.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class ItemFactoryTest : public testsupport::ItemsFixture {};

TEST_F(ItemFactoryTest, ItemsArePlacedInTheBackgroundsSpaceAndListedInTheLevel) {
    game::ItemFactory& factory = *s.managers.itemFactory;
    game::Level& level = *s.levels.at(0);
    // A background at (1, 2, 3) turned 90 degrees about y: local +Z runs along world +X.
    engine::SceneObject* frame = Scene().CreateObject("Background");
    frame->SetPosition({1, 2, 3});
    frame->SetEulerAngles({0, 90, 0});
    game::LevelItem coin{game::LevelItem::Kind::Coin, {0, 0.5f, 2}};
    game::LevelItem row{game::LevelItem::Kind::Gem, {0, 0, 4}, {0, 0, 0}, {0, 0, 8}, 3};
    factory.Generate({coin, row}, *frame, level);

    ASSERT_EQ(level.Items().size(), 4u);
    ASSERT_EQ(level.Coins().size(), 1u);
    const engine::SceneObject& c = level.Coins()[0]->Owner();
    EXPECT_EQ(c.Parent(), factory.Container());
    EXPECT_NEAR(glm::distance(c.Position(), engine::Vector3(3, 2.5f, 3)), 0, 1e-4f);
    EXPECT_NEAR(c.EulerAngles().y, 90, 1e-3f);
    const float xs[] = {5, 7, 9};
    for (int i = 0; i < 3; ++i) {
        const game::PickupItem* gem = level.Items()[1 + i].Get();
        EXPECT_NE(dynamic_cast<const game::Gem*>(gem), nullptr);
        EXPECT_NEAR(glm::distance(gem->Owner().Position(), engine::Vector3(xs[i], 2, 3)), 0, 1e-4f)
            << i;
    }
}

}  // namespace

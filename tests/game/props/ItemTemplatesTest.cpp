// ItemTemplates: each kind is built with its item, a trigger, and parts that show once the body is
// near and stop showing once it is collected.
#include "engine/core/Scene.h"
#include "game/props/ItemTemplates.h"
#include "game/props/PickupItem.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class ItemTemplatesTest : public testsupport::ItemsFixture {};

bool Drawn(const engine::MeshRenderer* r) {
    return r && r->Enabled() && r->Owner().ActiveInHierarchy();
}

TEST_F(ItemTemplatesTest, EachKindShowsNearTheBodyAndGoesWhenCollected) {
    using T = game::ItemTemplates;
    for (const engine::Prefab& prefab :
         {T::GemTemplate(), T::FoodTemplate(), T::FireTemplate(), T::MatchTemplate(),
          T::CoinTemplate(), T::BladeTemplate(), T::BulletPackTemplate()}) {
        SCOPED_TRACE(prefab.name);
        engine::SceneObject* o = Scene().Instantiate(prefab, nullptr, {0, 0, 5}, {1, 0, 0, 0});
        auto* item = o->GetComponent<game::PickupItem>();
        ASSERT_NE(item, nullptr);
        auto* trigger = o->GetComponent<engine::SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        StepSeconds(0.5);
        auto* first = o->GetComponentInChildren<engine::MeshRenderer>(true);
        EXPECT_TRUE(Drawn(first));
        engine::Ref<engine::MeshRenderer> ref = first;
        item->OnTriggerEnter(*body);
        StepFrames(1);
        EXPECT_FALSE(ref && Drawn(ref.Get()));
    }
}

// A level's thirty items upload each mesh once and draw without switching materials.
TEST_F(ItemTemplatesTest, InstancesOfAKindShareTheirMeshesAndMaterials) {
    for (const engine::Prefab& prefab : game::ItemTemplates::ByKind()) {
        SCOPED_TRACE(prefab.name);
        const auto a = Scene().Instantiate(prefab)->GetComponentsInChildren<engine::MeshRenderer>();
        const auto b = Scene().Instantiate(prefab)->GetComponentsInChildren<engine::MeshRenderer>();
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i]->GetMesh(), b[i]->GetMesh());
            EXPECT_EQ(a[i]->SharedMaterial(), b[i]->SharedMaterial());
        }
    }
}

}  // namespace

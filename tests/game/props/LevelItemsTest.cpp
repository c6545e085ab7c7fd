// The items of a level file in real plays: the built-in player plays a straight test road whose
// file places a coin on the body's path, a gem far ahead on it and a row of gems beside it. The
// item factory makes them at each level start, the level lists them, a far gem shows only once
// the body comes near, touching the coin removes it, and the next play starts with fresh items.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/flow/Game.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/Player.h"
#include "game/props/Coin.h"
#include "game/props/Gem.h"
#include "game/props/ItemFactory.h"
#include "game/scene/GameScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

constexpr const char* kLevel = R"({
    "road": [{"type": "straight", "length": 40}, {"type": "ramp", "length": 6, "rise": -1.5}],
    "hole": {"position": [0, -4, 49], "size": [3.5, 2, 3]},
    "drops": [{"position": [0, -9, 22], "size": [40, 2, 80]}],
    "forceZones": [],
    "items": [
        {"kind": "coin", "position": [0, 0.6, 7], "rotation": [0, 90, 0]},
        {"kind": "gem", "position": [0, 0.6, 30]},
        {"kind": "gem", "row": {"from": [-1.3, 0.6, 14], "to": [-1.3, 0.6, 18], "count": 3}}
    ]
})";

class LevelItemsTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        const auto dir = dataDir / "levels";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "level1.json") << kLevel;
        game::GameSceneOptions options = testsupport::ShippedScene();
        options.levelsDir = dir.string();
        options.localizationPath = std::string(BLOBROAD_SOURCE_DIR) + "/content/localization.json";
        options.autoplayPlays = 3;
        Load([options](engine::Application& a) { game::BuildGameScene(a, options); });
    }

    game::Manager& Managers() {
        return Scene().FindObjectOfType<game::BaseApplication>(true)->Manager();
    }
    game::GameMode Mode() {
        return Scene()
            .FindObjectOfType<game::BaseApplication>(true)
            ->Model()
            .Game()
            .CurrentGameMode();
    }
    game::Level& Current() { return *Managers().Level().Current(); }
    float BodyZ() { return Managers().Player().Follow()->Position().z; }

    /// Steps until `done` holds; false after `seconds` without it.
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    bool ToPlay() {
        return StepUntil([&] { return Mode() == game::GameMode::Play; }, 10);
    }

    /// The listed item at background position z (and x), or null.
    game::PickupItem* ItemAt(float x, float z) {
        for (const auto& item : Current().Items())
            if (item && std::abs(item->Owner().Position().z - z) < 1e-3f &&
                std::abs(item->Owner().Position().x - x) < 1e-3f)
                return item.Get();
        return nullptr;
    }
    static bool Visible(const game::PickupItem* item) {
        const engine::SceneObject& o = item->Owner();
        const auto* renderer = o.GetComponentInChildren<engine::MeshRenderer>(true);
        return o.ActiveInHierarchy() && renderer->Enabled() && o.LocalScale().x > 0.5f;
    }
};

TEST_F(LevelItemsTest, TheFilesItemsAreMadeUnderTheItemFactoryAndListedInTheLevel) {
    ASSERT_TRUE(ToPlay());
    ASSERT_EQ(Current().Items().size(), 5u);
    ASSERT_EQ(Current().Coins().size(), 1u);
    const engine::SceneObject* container = Managers().ItemFactory().Container();
    for (const auto& item : Current().Items())
        EXPECT_EQ(item->Owner().Parent(), container) << item->Owner().Name();
    // The row: three gems from z 14 to 18 beside the road.
    for (float z : {14.0f, 16.0f, 18.0f}) {
        game::PickupItem* gem = ItemAt(-1.3f, z);
        ASSERT_NE(gem, nullptr) << z;
        EXPECT_NE(dynamic_cast<game::Gem*>(gem), nullptr);
        EXPECT_NEAR(gem->Owner().Position().y, 0.6f, 1e-4f);
    }
    const engine::SceneObject& coin = Current().Coins()[0]->Owner();
    EXPECT_NEAR(coin.EulerAngles().y, 90, 1e-3f);
}

TEST_F(LevelItemsTest, AFarGemIsHiddenUntilTheBodyComesWithin20AndPassingItSwitchesItOff) {
    ASSERT_TRUE(ToPlay());
    game::PickupItem* far = ItemAt(0, 30);
    ASSERT_NE(far, nullptr);
    engine::Ref<game::PickupItem> ref = far;
    ASSERT_TRUE(StepUntil([&] { return BodyZ() > 9.5f; }, 20)) << "the body did not roll on";
    EXPECT_FALSE(Visible(far)) << "20.5 ahead";
    ASSERT_TRUE(StepUntil([&] { return BodyZ() > 10.2f; }, 5));
    StepSeconds(0.5);  // popped in
    EXPECT_TRUE(Visible(far));
    // The body rolls through it: collected, it stays listed but switched off.
    ASSERT_TRUE(StepUntil([&] { return BodyZ() > 33.1f; }, 20));
    ASSERT_TRUE(ref);
    EXPECT_FALSE(far->Owner().ActiveSelf());
    EXPECT_NE(ItemAt(0, 30), nullptr);
}

TEST_F(LevelItemsTest, TouchingTheCoinTakesItOutOfTheLevelAndTheNextPlayHasFreshItems) {
    ASSERT_TRUE(ToPlay());
    engine::Ref<game::Coin> coin = Current().Coins().at(0).Get();
    engine::Ref<game::PickupItem> gem = ItemAt(-1.3f, 14);
    ASSERT_TRUE(StepUntil([&] { return BodyZ() > 8; }, 20)) << "the body did not roll on";
    StepFrames(1);
    EXPECT_FALSE(coin) << "the coin's object is destroyed";
    EXPECT_TRUE(Current().Coins().empty());
    EXPECT_EQ(Current().Items().size(), 4u);
    ASSERT_TRUE(gem);

    // The play ends; the return home removes this play's items and the next one makes new ones.
    ASSERT_TRUE(StepUntil([&] { return Mode() != game::GameMode::Play; }, 30));
    ASSERT_TRUE(ToPlay());
    EXPECT_FALSE(gem);
    EXPECT_EQ(Current().Items().size(), 5u);
    EXPECT_EQ(Current().Coins().size(), 1u);
    EXPECT_EQ(Managers().ItemFactory().Container()->ChildCount(), 5);
}

}  // namespace

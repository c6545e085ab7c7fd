// Gates as the level builds them: the first frame binds their force zones to the player's solver;
// the body entering stops the guide and flashes the frame; leaving bursts the green outline,
// which grows and fades out in 0.5 s with a light haptic pulse. A second pass shows no burst.
#include <algorithm>
#include <vector>

#include "engine/physics/softbody/ForceZone.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "game/props/GateBuilder.h"
#include "game/props/Obstacle.h"
#include "tests/game/props/ItemsFixture.h"

namespace {

class ObstacleTest : public testsupport::ItemsFixture {
protected:
    engine::SceneObject* gate = nullptr;
    game::Obstacle* obstacle = nullptr;
    engine::RectangleShape* line = nullptr;

    void SetUp() override {
        ItemsFixture::SetUp();
        game::LevelGate g;
        g.position = {20, 0, 0};
        g.width = 3;
        g.height = 2;
        g.forceZones.push_back({});
        g.forceZones.back().position = {0, 1, 0};
        engine::SceneObject* root = Scene().CreateObject("Background");
        game::GateBuilder::BuildGates(*root, {g});
        gate = root->Find("Gates/Gate0");
        obstacle = gate->GetComponent<game::Obstacle>();
        line = gate->Find("ExplodeLine")->GetComponent<engine::RectangleShape>();
        StepFrames(1);
    }

    /// The outline as drawn after each frame of the next `seconds`: its alpha (0..255), or 0
    /// while it is switched off, and its size at the end.
    std::vector<float> Burst(float seconds) {
        std::vector<float> alphas;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            StepFrames(1);
            alphas.push_back(line->Enabled() ? line->color.a * 255 : 0);
        }
        return alphas;
    }
};

TEST_F(ObstacleTest, ItsForceZonesPushThePlayersBodyFromTheFirstFrame) {
    auto* zone = gate->Find("ForceZone0")->GetComponent<engine::ForceZone>();
    EXPECT_TRUE(zone->Owner().ActiveSelf());
    ASSERT_EQ(zone->affectedSolvers.size(), 1u);
    EXPECT_EQ(zone->affectedSolvers[0].Get(), s.managers.playerControl->Solver());
    EXPECT_NE(zone->affectedSolvers[0].Get(), nullptr);
}

TEST_F(ObstacleTest, EnteringStopsTheGuideAndFlashesTheFrame) {
    auto* guide = gate->Find("Guide")->GetComponent<engine::ParticleSystem>();
    auto& frame = gate->Find("Frame")->GetComponent<engine::MeshRenderer>()->GetMaterial();
    const engine::Color rest = frame.GetColor("_BaseColor");
    ASSERT_TRUE(guide->IsPlaying());
    obstacle->Hit();
    EXPECT_FALSE(guide->IsPlaying());
    EXPECT_EQ(frame.GetColor("_BaseColor").b, 1.0f) << "white at once";
    StepSeconds(0.5);
    EXPECT_NEAR(frame.GetColor("_BaseColor").b, rest.b, 1e-4f) << "faded back";
    EXPECT_FALSE(line->Enabled()) << "no burst on entry";
    EXPECT_EQ(haptics, 0);
}

TEST_F(ObstacleTest, AGatePassedTwiceBurstsVisiblyOnlyTheFirstTime) {
    obstacle->Explode();
    EXPECT_EQ(haptics, 1);
    EXPECT_NEAR(line->color.g * 255, 211, 0.01f);
    EXPECT_NEAR(line->color.a * 255, 200, 0.01f);
    EXPECT_EQ(line->width, 3);
    const std::vector<float> first = Burst(0.6f);
    EXPECT_GT(first.front(), 150) << "bright as it bursts";
    EXPECT_TRUE(std::is_sorted(first.rbegin(), first.rend())) << "fading all the way";
    EXPECT_EQ(first.back(), 0);
    EXPECT_NEAR(line->width, 3 + game::GateBuilder::BURST_GROWTH, 1e-4f);
    EXPECT_NEAR(line->height, 2 + game::GateBuilder::BURST_GROWTH, 1e-4f);
    EXPECT_NEAR(line->thickness, 0.02f, 1e-5f);

    obstacle->Hit();
    obstacle->Explode();
    EXPECT_EQ(haptics, 2) << "the pulse comes every time";
    const std::vector<float> second = Burst(0.6f);
    EXPECT_EQ(*std::max_element(second.begin(), second.end()), 0) << "never seen again";
}

}  // namespace

// PlatformResize: after its real-time delay the platform pulses for ever: X and Z to half in
// 0.5 s, back in 0.5 s, a 1 s rest; destroying the component stops the pulse where it is.
#include "game/props/PlatformResize.h"

#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

class PlatformResizeTest : public testsupport::EngineFixture {
protected:
    engine::SceneObject* platform = nullptr;
    game::PlatformResize* resize = nullptr;

    void Build(float delay) {
        platform = scene.CreateObject("PulsingPlatform0");
        platform->SetLocalScale({2, 1, 3});
        resize = platform->AddComponent<game::PlatformResize>();
        resize->SetDelay(delay);
    }
    void ExpectScale(const engine::Vector3& want, float tolerance = 0.01f) {
        const engine::Vector3 s = platform->LocalScale();
        EXPECT_NEAR(s.x, want.x, tolerance);
        EXPECT_NEAR(s.y, want.y, tolerance);
        EXPECT_NEAR(s.z, want.z, tolerance);
    }
};

TEST_F(PlatformResizeTest, ItShrinksToHalfInXAndZGrowsBackAndRests) {
    Build(0);
    const engine::Vector3 origin{2, 1, 3}, small{1, 1, 1.5f};
    const struct {
        double at;
        engine::Vector3 scale;
    } steps[] = {
        {0.5, small}, {1.0, origin}, {1.5, origin}, {1.95, origin}, {2.5, small}, {3.0, origin},
    };
    double now = 0;
    for (const auto& s : steps) {
        StepSeconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        ExpectScale(s.scale, 0.02f);
    }
    StepSeconds(1.25);  // after the rest, halfway down: InOutQuad is half of the way
    ExpectScale({1.5f, 1, 2.25f}, 0.07f);  // within a frame where it changes fastest
}

// At half speed the shrink takes 1 s of real time; the delay does not slow down.
TEST_F(PlatformResizeTest, TheDelayIsRealTimeAndThePulseGameTime) {
    Build(1);
    engine.GetTime().SetTimeScale(0.5f);
    StepSeconds(1.0);
    ExpectScale({2, 1, 3});
    StepSeconds(1.0);
    ExpectScale({1, 1, 1.5f}, 0.03f);
}

TEST_F(PlatformResizeTest, DestroyingItKillsItsSequence) {
    Build(0);
    StepSeconds(0.25);
    scene.Destroy(resize);
    StepFrames(1);
    const engine::Vector3 at = platform->LocalScale();
    EXPECT_LT(at.x, 2);
    StepSeconds(2);
    EXPECT_EQ(platform->LocalScale(), at);
}

}  // namespace
